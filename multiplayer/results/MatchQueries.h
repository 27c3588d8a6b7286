#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class RemotePlayer;

// What the results panel and the scoreboard ask of the match controller and the networked
// players. Each starts with an answer read from the room and the avatars as they stand; the
// controller and the avatar put their own answers in place when they have them.
struct MatchQueries {
  // The room player with the highest score (room order among equals); none outside a room.
  std::function<std::optional<std::string>()> winningPlayerName;
  // 1 red, 2 blue, 0 a draw.
  std::function<std::uint8_t()> winningTeam;
  std::function<int(std::uint8_t team)> teamScore;
  // Round trip in milliseconds, -1 when unknown.
  std::function<int(const RemotePlayer&)> ping;
  // The owner's country code, the flag sprite's name.
  std::function<std::string(const RemotePlayer&)> countryIcon;
  std::function<void(RemotePlayer&)> switchToOppositeTeam;

  static MatchQueries& Current();
  // The answers from the room and the avatars.
  static MatchQueries FromRoom();
};
