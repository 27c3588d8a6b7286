#pragma once

#include "engine/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The master's description of one networked zombie: its kind, its id, the player it chases,
// where it stands and its combat values. A list of them, as plain JSON, is the whole payload of
// "SetStatsOnClient"; the same record serves a zombie's first appearance and every update.
struct NetworkSpawnInfo {
  static constexpr std::size_t STATS_COUNT = 5;

  std::string PrefabName;  // the zombie kind's member name ("DOCTOR")
  std::string ID;          // 8 lower-case hexadecimal digits
  std::optional<std::string> TargetID;
  engine::Vector3 Pos{0.0f};
  engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Health, damage, move speed, pause, head-shot boost.
  std::vector<float> Stats;

  bool operator==(const NetworkSpawnInfo&) const = default;

  // Fields joined by "*": kind, id, target, position and rotation (Euler angles) as vector texts
  // "(x, y, z)" with two decimals, stats as round-trip floats joined by "|". For diagnostics.
  std::string ToString() const;
  static std::optional<NetworkSpawnInfo> FromString(std::string_view text);

  // Why a record from the wire cannot be trusted (an unknown kind, an id of another form, stats
  // that are not five finite numbers, a position or rotation that is not finite); none when it
  // can.
  std::optional<std::string> Problem() const;

  // The wire form of a list, and back. Reading refuses a text that is not a list of records
  // (logged, none) and drops, each with a warning, the records that Problem refuses.
  static std::optional<std::string> ToJson(const std::vector<NetworkSpawnInfo>& records);
  static std::optional<std::vector<NetworkSpawnInfo>> FromJson(std::string_view text);

  static void RegisterJson();
};

// An array of records in one field; the call itself carries a bare list.
struct NetSpawnInfoContainer {
  std::vector<NetworkSpawnInfo> SpawnList;
};
