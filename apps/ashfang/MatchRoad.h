#pragma once

#include "apps/ashfang/MatchBot.h"
#include "missions/GameManager.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class HeadlessRoad;
namespace services::rooms {
struct CurrentRoom;
}
namespace ui {
class UiDriver;
}

struct MatchRoadOptions {
  MultiplayerGameMode mode = MultiplayerGameMode::TEAM_DEATHMATCH;
  // "new": create a custom room of the mode and print its id; anything else: the id of a custom
  // room to join. Unset: matchmaking.
  std::optional<std::string> room;
  // The players the match is for: while the game has no match controller of its own, the
  // room's master starts the round once this many are in (or after a bounded wait).
  int players = 1;
  // Matches in a row: after each but the last the bot stays on the results until their
  // countdown takes the game on to the next match.
  int matches = 1;
  std::uint32_t seed = 0;
};

// The online road of a headless bot, after the start-up of the headless road reached the menu:
// the multiplayer lobby opened from the main menu, the mode's matchmaking (or a custom room),
// the room, the match scene and the local player, the round played by the match bot, its end,
// the results, the save and the way back to the main menu, one line per stage and a summary
// line. Every step is a click on the shipped menus or injected input; every wait is on a
// condition, bounded by unscaled game time, and a bound that runs out names what never came.
// A piece of the match the game does not have yet is named in its stage line and the road
// goes on.
class MatchRoad {
 public:
  MatchRoad(ui::UiDriver& ui, const HeadlessRoad& startUp, MatchRoadOptions options);
  ~MatchRoad();
  MatchRoad(const MatchRoad&) = delete;
  MatchRoad& operator=(const MatchRoad&) = delete;

  void Frame();
  bool Done() const { return leg_ == Leg::DONE; }
  bool Failed() const { return failed_; }
  bool Finished() const { return Done() || failed_; }
  std::string StopReason() const { return stopReason_; }
  // Empty before the lobby opened.
  std::string Summary() const;

  // The command-line names of the modes, and back.
  static std::optional<MultiplayerGameMode> ParseMode(std::string_view name);
  static std::string_view ModeToken(MultiplayerGameMode mode);
  // The lobby's button for the mode.
  static std::string_view ModeButton(MultiplayerGameMode mode);

 private:
  enum class Leg { START_UP, LOBBY, SEARCH, ROOM, LOADING, ROUND_START, ROUND, RESULTS, NEXT, LEAVE, SAVED, DONE };

  void Stage(const std::string& line);
  void Enter(Leg leg);
  // Takes `room` as the match's room and goes on to it; the stage line begins with `arrival`.
  void EnterRoom(const services::rooms::CurrentRoom& room, const std::string& arrival);
  void Fail(const std::string& reason);
  // Fails the leg after `seconds` of unscaled time in it, naming what never came.
  void Bound(float seconds, const std::string& waitingFor);
  bool Retry(float every = 0.5f);
  void SearchFrame();
  void CustomRoomFrame();
  void ReadScores();
  // The room's round: started with a start time, and over by the room's clock.
  bool RoundStarted() const;
  bool RoundOver() const;
  // Forgets the match just played, before the next one.
  void ResetMatch();

  ui::UiDriver& ui_;
  const HeadlessRoad& startUp_;
  MatchRoadOptions options_;
  int sink_ = 0;
  mutable std::mutex mutex_;
  int pushes_ = 0;           // guarded by mutex_
  bool levelRefused_ = false;  // guarded by mutex_

  Leg leg_ = Leg::START_UP;
  float legSeconds_ = 0.0f;
  float retrySeconds_ = 0.0f;
  int step_ = 0;
  bool failed_ = false;
  std::string stopReason_;
  std::string lastStage_;
  bool lobbyOpened_ = false;
  std::string leaveTried_ = "nothing";

  std::string roomName_ = "-";
  std::string map_ = "-";
  bool master_ = false;
  bool tookOver_ = false;
  int roomPlayers_ = 0;
  int team_ = 0;
  bool roundStarted_ = false;
  bool roundEnded_ = false;
  float roundDuration_ = 0.0f;
  float settleSeconds_ = 0.0f;
  std::string winner_ = "-";
  std::string teamScores_ = "-";
  std::optional<int> kills_, deaths_, score_, cash_;
  std::string results_ = "none";
  int pushesAtEnd_ = 0;
  struct Totals {
    long long kills = 0, missions = 0, cash = 0, xp = 0;
  };
  static Totals SavedTotals();
  Totals before_, after_;
  bool saved_ = false;
  long long matchFrames_ = 0;
  double matchSeconds_ = 0.0;
  float aloneSeconds_ = 0.0f;
  int played_ = 0;
  std::unique_ptr<MatchBot> bot_;
};
