/*
 * Builds the options and starting properties of match rooms, and converts loosely typed property
 * values into modes, teams, scores and text. PredefinedRooms fills a cached list by calling
 * GetRoomOptions for each template map and mode, and ResetPredefinedRooms drops that list. Reads
 * go through AsInt and AsText, which accept several stored types, so a number and its text form
 * give the same result. Two tables are indexed by the numeric value of the mode and must stay in
 * the enum's order.
 */
#include "multiplayer/MatchOptions.h"

#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "engine/Application.h"
#include "engine/Settings.h"
#include "engine/Log.h"
#include "multiplayer/CustomProperties.h"

#include <array>
#include <charconv>
#include <memory>

namespace {

using services::rooms::FindProperty;
using services::rooms::Property;

// The position is the mode's number: ObjectToGameMode casts the index back to the enum, so an
// entry out of order would silently name the wrong mode.
constexpr std::array<std::string_view, 8> kModeNames{"SURVIVAL_COOP_PVE", "TEAM_SURVIVAL_PVE_PVP", "DEATHMATCH",
                                                     "ZOMBIES_VS_HUMANS", "TEAM_DEATHMATCH",       "CAPTURE_THE_FLAG",
                                                     "CAPTURE_SUPPLIES",  "CORE_SURVIVAL"};

// A null pointer means "not built yet", which an empty vector could not tell from a list that was
// built and has no entries.
std::unique_ptr<std::vector<services::rooms::RoomOptions>>& Templates() {
  static std::unique_ptr<std::vector<services::rooms::RoomOptions>> templates;
  return templates;
}

// Spaces at both ends are dropped, as from_chars does not skip them; " 12 " gives 12.
std::optional<int> ParseInt(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" stops at the letter and is refused, and so is a number
  // too large for int.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

const MatchOptions::ModeInfo& MatchOptions::Mode(MultiplayerGameMode mode) {
  // Rows follow the numeric order of the modes, as in kModeNames.
  static const std::array<ModeInfo, 8> modes{{
      {"SURV", "MULTI_GM_SURV", "MULTI_DESC_SURV", "112"},
      {"TSURV", "MULTI_GM_TS", "MULTI_DESC_TS", "82"},
      {"DM", "MULTI_GM_DM", "MULTI_DESC_DM", "40"},
      {"ZvH", "MULTI_GM_ZVH", "MULTI_GM_ZVH", "ZvH"},
      {"TDM", "MULTI_GM_TDM", "MULTI_DESC_TDM", "34"},
      {"CTF", "MULTI_GM_CTF", "MULTI_DESC_CTF", "9"},
      {"CTS", "", "", ""},
      {"CS", "MULTI_GM_ZDM", "MULTI_DESC_ZDM", "35"},
  }};
  const auto index = static_cast<std::size_t>(mode);
  // A mode outside the table falls back to the first row, so callers get a valid reference.
  // ModeName differs: it returns an empty view for such a mode.
  return modes[index < modes.size() ? index : 0];
}

std::string_view MatchOptions::ModeName(MultiplayerGameMode mode) {
  const auto index = static_cast<std::size_t>(mode);
  return index < kModeNames.size() ? kModeNames[index] : std::string_view();
}

const std::vector<std::string>& MatchOptions::TEMPLATE_MAPS() {
  static const std::vector<std::string> maps{"Hangars_1", "Motel_1", "Trailer_Park_1", "Hospital_1"};
  return maps;
}

const std::vector<MultiplayerGameMode>& MatchOptions::TEMPLATE_MODES() {
  using M = MultiplayerGameMode;
  static const std::vector<M> modes{M::SURVIVAL_COOP_PVE, M::DEATHMATCH, M::TEAM_DEATHMATCH, M::TEAM_SURVIVAL_PVE_PVP,
                                    M::CAPTURE_THE_FLAG};
  return modes;
}

// The list is ordered by map, then by mode: Motel_1 with TEAM_DEATHMATCH sits at 1 × 5 + 2 = 7.
// Callers get the cached list itself, so their changes last until ResetPredefinedRooms, after
// which references taken earlier must not be used.
std::vector<services::rooms::RoomOptions>& MatchOptions::PredefinedRooms() {
  auto& templates = Templates();
  if (!templates) {
    templates = std::make_unique<std::vector<RoomOptions>>();
    for (const std::string& map : TEMPLATE_MAPS())
      for (const MultiplayerGameMode mode : TEMPLATE_MODES()) templates->push_back(GetRoomOptions(map, mode));
  }
  return *templates;
}

void MatchOptions::ResetPredefinedRooms() { Templates().reset(); }

// With 10 minutes a development build gives 600 / 6 = 100 seconds, or the full 600 when the id is
// overridden. A release build turns 1 minute (60) into 600 and keeps 2 minutes (120).
int MatchOptions::RoundDurationSeconds(int minutes, bool developmentBuild, bool devIdOverridden) {
  int seconds = minutes * 60;
  if (developmentBuild) {
    if (!devIdOverridden) seconds /= 6;
  } else if (seconds <= 119) {
    seconds = 600;
  }
  return seconds;
}

// SetCustomProperty refuses keys that are not in the table, so a property that will later be
// changed through it needs its starting value here.
services::rooms::RoomOptions MatchOptions::GetRoomOptions(const std::string& map, MultiplayerGameMode mode,
                                                          bool visible) {
  using M = MultiplayerGameMode;
  namespace r = services::rooms;
  RoomOptions options;
  options.flags = r::kRoomOpen | r::kRoomPublishUserId | r::kRoomCleanupOnLeave | (visible ? r::kRoomVisible : 0);
  // Modes named in neither condition keep the player limit that RoomOptions starts with.
  if (mode == M::SURVIVAL_COOP_PVE || mode == M::TEAM_SURVIVAL_PVE_PVP) options.maxPlayers = 4;
  if (mode == M::DEATHMATCH || mode == M::TEAM_DEATHMATCH || mode == M::CAPTURE_THE_FLAG) options.maxPlayers = 8;
  PropertyTable& p = options.properties;
  p.push_back({std::string(CustomProperties::MAP), map});
  p.push_back({std::string(CustomProperties::GAMEMODE), static_cast<std::int32_t>(mode)});
  // The stored type matters: this one is a float, which AsInt and AsText do not convert, while the
  // counters below are 32-bit integers.
  p.push_back({std::string(CustomProperties::START_TIME), 0.0f});
  p.push_back({std::string(CustomProperties::IS_CUSTOM), std::int32_t{0}});
  p.push_back({std::string(CustomProperties::ROUND_STARTED), std::int32_t{0}});
  if (mode == M::SURVIVAL_COOP_PVE || mode == M::TEAM_SURVIVAL_PVE_PVP || mode == M::DEATHMATCH ||
      mode == M::TEAM_DEATHMATCH || mode == M::CAPTURE_THE_FLAG) {
    const bool development = engine::Application::isEditor() || engine::Application::isDebugBuild();
    const int minutes = TitleKeys::RoundDuration;
    const bool devIdOverridden = engine::Settings::GetBool(DEV_ID_OVERRIDE_SETTING, false);
    p.push_back({std::string(CustomProperties::ROUND_DURATION),
                 static_cast<std::int32_t>(RoundDurationSeconds(minutes, development, devIdOverridden))});
  }
  if (mode == M::CAPTURE_THE_FLAG) {
    p.push_back({std::string(CustomProperties::CTF_BLUE_SCORE), std::int32_t{0}});
    p.push_back({std::string(CustomProperties::CTF_RED_SCORE), std::int32_t{0}});
  }
  // Lists the keys, not the values, that the lobby is to see.
  options.lobbyProperties = {std::string(CustomProperties::MAP), std::string(CustomProperties::GAMEMODE),
                             std::string(CustomProperties::MEDIAN_SCORE), std::string(CustomProperties::IS_CUSTOM)};
  return options;
}

std::optional<MultiplayerGameMode> MatchOptions::ObjectToGameMode(std::string_view value) {
  if (const std::optional<int> number = ParseInt(value)) {
    // Index 2 of kModeNames is DEATHMATCH, so "2" and "DEATHMATCH" give the same mode. A number
    // outside 0 to 7 ends in none without trying the names.
    if (*number >= 0 && *number < static_cast<int>(kModeNames.size())) return static_cast<MultiplayerGameMode>(*number);
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kModeNames.size(); ++i)
    if (kModeNames[i] == value) return static_cast<MultiplayerGameMode>(i);
  return std::nullopt;
}

std::optional<MultiplayerGameMode> MatchOptions::ObjectToGameMode(const Value& value) {
  // Numbers go through their text form, so that the range check stays in one place. A value that
  // is neither a number nor text becomes empty text below and matches no mode.
  if (const std::optional<int> number = AsInt(&value)) return ObjectToGameMode(std::string_view(std::to_string(*number)));
  return ObjectToGameMode(std::string_view(AsText(&value)));
}

std::string MatchOptions::GetGameModeShort(const Value& value) {
  const std::optional<MultiplayerGameMode> mode = ObjectToGameMode(value);
  return mode ? std::string(SHORT_GAMEMODE(*mode)) : std::string();
}

// Returns null for three separate cases, each with its own error in the log: no table, no such
// key, and a key whose text is empty.
const services::rooms::Value* MatchOptions::GetPropertyByKey(std::string_view key, const PropertyTable* table) {
  if (!table) {
    engine::Log::Error("GetCustomPropertyByKey: customRoom props are null!");
    return nullptr;
  }
  const Value* value = FindProperty(*table, key);
  if (!value) {
    engine::Log::Error("GetCustomPropertyByKey: props don't contain specifed key!");
    return nullptr;
  }
  // Only empty text counts as not found; a stored 0 is returned like any other value.
  if (const auto* text = std::get_if<std::string>(value); text && text->empty()) {
    engine::Log::Error("GetCustomPropertyByKey: value not found!");
    return nullptr;
  }
  return value;
}

const services::rooms::Value* MatchOptions::GetPropertyByKey(std::string_view key, const RoomOptions& options) {
  return GetPropertyByKey(key, &options.properties);
}

// Text is parsed as well, because some properties are written that way, such as the player's
// level.
std::optional<int> MatchOptions::AsInt(const Value* value) {
  if (!value) return std::nullopt;
  if (const auto* i = std::get_if<std::int32_t>(value)) return *i;
  if (const auto* b = std::get_if<std::uint8_t>(value)) return *b;
  if (const auto* s = std::get_if<std::string>(value)) return ParseInt(*s);
  return std::nullopt;
}

std::string MatchOptions::AsText(const Value* value) {
  if (!value) return {};
  if (const auto* s = std::get_if<std::string>(value)) return *s;
  if (const auto* i = std::get_if<std::int32_t>(value)) return std::to_string(*i);
  if (const auto* b = std::get_if<std::uint8_t>(value)) return std::to_string(*b);
  return {};
}

std::uint8_t MatchOptions::GetTeam(const services::rooms::RoomMember& player) {
  const Value* value = FindProperty(player.properties, CustomProperties::PLAYER_TEAM);
  const std::optional<int> team = AsInt(value);
  // A missing or unreadable team becomes 0, and so does one that would not fit a byte: without the
  // check 257 would be cut down to team 1.
  if (!team || *team < 0 || *team > 255) return 0;
  return static_cast<std::uint8_t>(*team);
}

int MatchOptions::GetCTFScore(std::uint8_t team, const PropertyTable& roomProperties) {
  std::string_view key;
  if (team == 1) key = CustomProperties::CTF_RED_SCORE;
  if (team == 2) key = CustomProperties::CTF_BLUE_SCORE;
  if (key.empty()) return -1;
  // A score that is present but cannot be read as an integer also gives −1, so 0 means a real
  // score of zero.
  return AsInt(FindProperty(roomProperties, key)).value_or(-1);
}

bool MatchOptions::SetCustomProperty(PropertyTable& table, std::string_view key, Value value) {
  for (Property& property : table) {
    // Keys are compared in table order and the first match ends the search, so a second entry with
    // the same key would stay as it is.
    if (property.key != key) continue;
    property.value = std::move(value);
    return true;
  }
  // The dump of the table is built in debug builds only; a float shows there as a key with nothing
  // after the equals sign.
  if (engine::Application::isDebugBuild()) {
    std::string content;
    for (const Property& property : table) content += property.key + "=" + AsText(&property.value) + " ";
    Helpers::DebugLog("SetCustomProperty: currentHastable contains the following: " + content);
  }
  engine::Log::Error("SetCustomProperty: key: " + std::string(key) + " was not found in customProps for this room/player!");
  return false;
}
