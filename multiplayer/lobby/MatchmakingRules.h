#pragma once

#include "missions/GameManager.h"
#include "services/rooms/RoomClientTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The rules of matchmaking, as plain functions that the matchmaking manager, the master and the
// tests all call.
namespace MatchmakingRules {

inline constexpr int MAX_ATTEMPTS = 3;

struct LevelWindow {
  int low = 0, high = 0;  // bounds excluded
};
// Half-width attempts + 3 around the level, the floor never below 0.
LevelWindow WindowFor(int level, int attempts);
// Whether the level window applies: the skill switch on and fewer than MAX_ATTEMPTS attempts.
bool UsesWindow(bool useSkill, int attempts);
// The lobby filter of an automatic join. Only integers go into it, so no outside text can
// change what it says; custom rooms are never admitted.
std::string BuildLobbyFilter(MultiplayerGameMode mode, int level, int attempts, bool useSkill);

enum class AfterFailure { CountOnly, Retry, CreateNew };
// What a failed random join leads to, from the attempts made before it.
AfterFailure DecideAfterFailure(bool automatic, int attempts);

// Sorts in place; odd counts give the middle, even ones the two middles' sum / 2.
int GetMedian(std::vector<int>& values);
// The median of the players' "LVL" texts that parse as integers; 1 when none does.
int MedianLevel(const std::vector<services::rooms::RoomMember>& players);

// The level a mode needs, none when it is open to all.
std::optional<int> RequiredLevel(MultiplayerGameMode mode);
// True, with the level needed, when the mode is locked at this level.
bool IsLocked(MultiplayerGameMode mode, int level, int& needed);

// Index of a template of the mode, drawn with `draw` (a uniform pick in [0, count)), drawn again
// while its map is the last created one when another map exists. None when the mode has none.
std::optional<std::size_t> PickTemplate(const std::vector<services::rooms::RoomOptions>& templates,
                                        MultiplayerGameMode mode, const std::string& lastMap,
                                        const std::function<int(int count)>& draw);

}  // namespace MatchmakingRules
