/*
 * Turns spawn records into JSON for the wire and into a star-separated text for diagnostics, and
 * reads both back. The JSON converters are registered once, and ToJson and FromJson make sure of
 * that before they touch the serializer. Reading JSON has two stages: the converter throws on a
 * record whose shape is wrong, then FromJson runs Problem on each record and drops those whose
 * values are unusable. The star text skips that second stage, so a caller of FromString gets
 * values that were parsed but not judged.
 */
#include "multiplayer/match/NetworkSpawnInfo.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/save/TypedJson.h"
#include "engine/Log.h"
#include "missions/zombies/ZombieTypeName.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace {

using Floats = TypedJson::StringMap<float>;

Floats Components(std::initializer_list<std::pair<const char*, float>> parts) {
  Floats map;
  for (const auto& [name, value] : parts) map[name] = value;
  return map;
}

// Throws instead of defaulting to zero, so a position that lacks "y" is an error and not a zombie
// placed at height 0.
float Component(const Floats& map, const char* name) {
  const auto it = map.find(name);
  if (it == map.end()) throw TypedJson::Error(std::string("the member \"") + name + "\" is missing");
  return it->second;
}

// Two decimals are kept: (1, 2.5, -3.456) becomes "(1.00, 2.50, -3.46)". snprintf cuts the text at
// 95 characters, so extreme values cannot overrun the buffer.
std::string VectorText(const engine::Vector3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return text;
}

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Upper-case digits fail as well: "0a1b2c3d" passes, while "0A1B2C3D" and the seven-digit
// "0a1b2c3" do not.
bool IsShortId(std::string_view id) {
  if (id.size() != 8) return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

void NetworkSpawnInfo::RegisterJson() {
  static std::once_flag once;
  // Reading and writing happen on worker threads as well as the main one; call_once lets one
  // caller register while the others wait for it to finish.
  std::call_once(once, [] {
    TypedJson::Register<NetworkSpawnInfo>(
        "NetworkSpawnInfo",
        [](TypedJson::Writer& w, const NetworkSpawnInfo& r) {
          w.Put("PrefabName", r.PrefabName);
          w.Put("ID", r.ID);
          w.Put("TargetID", r.TargetID);
          w.Put("Pos", Components({{"x", r.Pos.x}, {"y", r.Pos.y}, {"z", r.Pos.z}}));
          w.Put("Rotation",
                Components({{"x", r.Rotation.x}, {"y", r.Rotation.y}, {"z", r.Rotation.z}, {"w", r.Rotation.w}}));
          w.Put("Stats", r.Stats);
        },
        [](const TypedJson::Reader& r, NetworkSpawnInfo& out) {
          // Records carry no type names; one that claims a type is not one of ours.
          if (r.Has(TypedJson::TYPE)) throw TypedJson::Error("a spawn record carries no type name");
          // Kind and id are the two required fields. A missing position or rotation leaves the
          // record's defaults, the origin and no turn, and missing stats leave an empty list that
          // Problem later refuses.
          if (!r.Get("PrefabName", out.PrefabName) || !r.Get("ID", out.ID))
            throw TypedJson::Error("a spawn record needs its kind and id");
          r.Get("TargetID", out.TargetID);
          Floats pos;
          if (r.Get("Pos", pos)) out.Pos = {Component(pos, "x"), Component(pos, "y"), Component(pos, "z")};
          Floats rotation;
          // The quaternion's constructor takes w first, although the fields are written in the
          // order x, y, z, w. Reading them by name keeps the two orders from mattering.
          if (r.Get("Rotation", rotation))
            out.Rotation = engine::Quaternion(Component(rotation, "w"), Component(rotation, "x"),
                                              Component(rotation, "y"), Component(rotation, "z"));
          r.Get("Stats", out.Stats);
        });
    TypedJson::Register<NetSpawnInfoContainer>(
        "NetSpawnInfoContainer",
        [](TypedJson::Writer& w, const NetSpawnInfoContainer& c) { w.Put("SpawnList", c.SpawnList); },
        [](const TypedJson::Reader& r, NetSpawnInfoContainer& c) { r.Get("SpawnList", c.SpawnList); });
  });
}

// Reports the first failure found. The count check matters most to ApplyRecords, which indexes
// Stats[0] to Stats[4] without looking at the size.
std::optional<std::string> NetworkSpawnInfo::Problem() const {
  if (!ParseZombieTypeName(PrefabName)) return "unknown zombie kind \"" + PrefabName + "\"";
  if (!IsShortId(ID)) return "bad zombie id \"" + ID + "\"";
  if (Stats.size() != STATS_COUNT) return "expected 5 stats, found " + std::to_string(Stats.size());
  for (const float value : Stats)
    if (!std::isfinite(value)) return std::string("a stat is not a finite number");
  if (!Finite(Pos)) return std::string("the position is not finite");
  if (!std::isfinite(Rotation.x) || !std::isfinite(Rotation.y) || !std::isfinite(Rotation.z) ||
      !std::isfinite(Rotation.w))
    return std::string("the rotation is not finite");
  return std::nullopt;
}

std::optional<std::string> NetworkSpawnInfo::ToJson(const std::vector<NetworkSpawnInfo>& records) {
  RegisterJson();
  return SaveManager::SerializeNoSettings(records);
}

std::optional<std::vector<NetworkSpawnInfo>> NetworkSpawnInfo::FromJson(std::string_view text) {
  RegisterJson();
  std::optional<std::vector<NetworkSpawnInfo>> records =
      SaveManager::DeserializeNoSettings<std::vector<NetworkSpawnInfo>>(text);
  if (!records) return std::nullopt;
  // One bad record does not cost the rest: of three records where one has four stats, two are
  // returned. If all are refused the result is an empty list, which is different from none.
  std::erase_if(*records, [](const NetworkSpawnInfo& record) {
    const std::optional<std::string> problem = record.Problem();
    if (problem) engine::Log::Warning("SetStatsOnClient: spawn record refused: " + *problem);
    return problem.has_value();
  });
  return records;
}

std::string NetworkSpawnInfo::ToString() const {
  // An absent target leaves nothing between its two stars, as in "DOCTOR*0a1b2c3d**(1.00, 0.00,
  // 2.00)*...", so the number of fields stays six.
  return PrefabName + "*" + ID + "*" + TargetID.value_or("") + "*" + VectorText(Pos) + "*" +
         VectorText(engine::EulerAngles(Rotation)) + "*" + Helpers::FloatArrayToString(Stats);
}

std::optional<NetworkSpawnInfo> NetworkSpawnInfo::FromString(std::string_view text) {
  std::vector<std::string_view> parts;
  // Splits at each star and keeps empty pieces: "a**b" gives "a", "" and "b". The last piece has
  // no star after it, which ends the loop.
  for (std::size_t start = 0;;) {
    const std::size_t star = text.find('*', start);
    parts.push_back(text.substr(start, star == std::string_view::npos ? std::string_view::npos : star - start));
    if (star == std::string_view::npos) break;
    start = star + 1;
  }
  // Exactly five stars are needed; a star inside a field would add a piece and make the whole text
  // unreadable.
  if (parts.size() != 6) return std::nullopt;
  const std::optional<engine::Vector3> pos = Helpers::StringToVector3(parts[3]);
  const std::optional<engine::Vector3> euler = Helpers::StringToVector3(parts[4]);
  std::optional<std::vector<float>> stats = Helpers::StringToFloatArray(parts[5]);
  if (!pos || !euler || !stats) return std::nullopt;
  NetworkSpawnInfo record;
  record.PrefabName = std::string(parts[0]);
  record.ID = std::string(parts[1]);
  if (!parts[2].empty()) record.TargetID = std::string(parts[2]);
  record.Pos = *pos;
  record.Rotation = engine::Euler(*euler);
  record.Stats = std::move(*stats);
  return record;
}
