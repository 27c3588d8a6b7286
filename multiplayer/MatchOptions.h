#pragma once

#include "missions/GameManager.h"
#include "services/rooms/RoomClientTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The room templates, the mode tables and the small reads and writes of custom properties that
// every multiplayer component goes through.
class MatchOptions {
 public:
  using RoomOptions = services::rooms::RoomOptions;
  using PropertyTable = services::rooms::PropertyTable;
  using Value = services::rooms::Value;

  // Set when the room service runs under a developer's own application id: rounds keep their
  // full length in development builds then.
  static constexpr std::string_view DEV_ID_OVERRIDE_SETTING = "rooms_dev_id_override";

  struct ModeInfo {
    std::string_view shortName, titleKey, descKey, icon;
  };
  // Short name, title and description keys and icon sprite; mode 6 has only its short name.
  static const ModeInfo& Mode(MultiplayerGameMode mode);
  static std::string_view SHORT_GAMEMODE(MultiplayerGameMode mode) { return Mode(mode).shortName; }
  static std::string_view GAMEMODE_LOCALE(MultiplayerGameMode mode) { return Mode(mode).titleKey; }
  static std::string_view GAMEMODE_LOCALE_DESC(MultiplayerGameMode mode) { return Mode(mode).descKey; }
  static std::string_view GAMEMODE_ICONS(MultiplayerGameMode mode) { return Mode(mode).icon; }
  static std::string_view ModeName(MultiplayerGameMode mode);

  // The four maps in template order and the five modes that have templates, in order.
  static const std::vector<std::string>& TEMPLATE_MAPS();
  static const std::vector<MultiplayerGameMode>& TEMPLATE_MODES();

  // The 20 shared templates, built on first use with the round duration of that moment.
  static std::vector<RoomOptions>& PredefinedRooms();
  // Drops the templates, so that the next use builds them from the title data then cached.
  static void ResetPredefinedRooms();

  static RoomOptions GetRoomOptions(const std::string& map, MultiplayerGameMode mode, bool visible = true);
  // Seconds of a round: minutes × 60; in development builds a sixth of that unless the room
  // service's development id is overridden; in release builds 600 below two minutes.
  static int RoundDurationSeconds(int minutes, bool developmentBuild, bool devIdOverridden);

  // The mode named by a number text or a member name; none for anything else.
  static std::optional<MultiplayerGameMode> ObjectToGameMode(std::string_view value);
  static std::optional<MultiplayerGameMode> ObjectToGameMode(const Value& value);
  static std::string GetGameModeShort(const Value& value);

  static const Value* GetPropertyByKey(std::string_view key, const PropertyTable* table);
  static const Value* GetPropertyByKey(std::string_view key, const RoomOptions& options);
  // The value's integer, also from a byte or an integer text; none otherwise.
  static std::optional<int> AsInt(const Value* value);
  static std::string AsText(const Value* value);

  static std::uint8_t GetTeam(const services::rooms::RoomMember& player);
  // "CTFB" for team 2, "CTFR" for team 1, −1 for any other team or a missing key.
  static int GetCTFScore(std::uint8_t team, const PropertyTable& roomProperties);
  // Sets the value only where the key already exists; false, with an error log, otherwise.
  static bool SetCustomProperty(PropertyTable& table, std::string_view key, Value value);
};
