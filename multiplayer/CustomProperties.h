#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <map>
#include <string_view>

// The keys of the room's and the players' custom properties, shared by every peer of a match.
// Writers change their local copy and push the whole table; after creation only the master
// writes the room's table and each player only its own, which the room service enforces.
class CustomProperties {
 public:
  // Room.
  static constexpr std::string_view MAP = "C0";
  static constexpr std::string_view GAMEMODE = "C1";
  static constexpr std::string_view MEDIAN_SCORE = "C2";
  static constexpr std::string_view IS_CUSTOM = "C3";
  static constexpr std::string_view START_TIME = "STIM";
  static constexpr std::string_view ROUND_DURATION = "RD";
  static constexpr std::string_view ROUND_STARTED = "RS";
  static constexpr std::string_view CTF_RED_SCORE = "CTFR";
  static constexpr std::string_view CTF_BLUE_SCORE = "CTFB";
  // Player.
  static constexpr std::string_view RESPAWN_WARMUP_READY_TIME = "RWRT";
  static constexpr std::string_view PLAYER_COUNTRY = "PC";
  static constexpr std::string_view PLAYER_LVL = "LVL";
  static constexpr std::string_view PLAYER_TEAM = "PT";
  static constexpr std::string_view PLAYER_HAS_FLAG = "PHF";

  static constexpr int CTF_MAX_SCORE = 5;
  static const std::map<std::uint8_t, engine::Color>& TEAM_COLORS();
};
