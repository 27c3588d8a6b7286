#pragma once

#include "apps/ashfang/BotPilot.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class UiDriver;
}

struct RoadOptions {
  // Past the menu: a quest, its briefing, the mission played by the bot, the results and the
  // way back to the menu.
  bool bot = false;
  // The quest to play; the mission map's first quest when unset.
  std::optional<std::string> quest;
  std::uint32_t seed = 0;
  // Past the menu: prints the mission map's quests, one line each, and ends the road.
  bool listQuests = false;
};

// The unattended road of a headless run: it plays the account panel as a guest when it opens,
// prints one line per stage of the start-up (login, load, main menu, push) and remembers the
// backend's last error. With the bot it goes on as a player would, through clicks and injected
// input only: the first quest of the mission map, its briefing, the loading screen, the mission,
// the results, the save's push and the main menu again, then a summary line. It prints no
// ticket, password or id: its lines are fixed texts, quest ids and the error handler's own
// (already redacted) lines.
class HeadlessRoad {
 public:
  struct Purse {
    long long cash = 0, gold = 0, experience = 0;
  };

  HeadlessRoad(ui::UiDriver& ui, RoadOptions options);
  ~HeadlessRoad();
  HeadlessRoad(const HeadlessRoad&) = delete;
  HeadlessRoad& operator=(const HeadlessRoad&) = delete;

  // Once a frame, after the engine stepped.
  void Frame();
  bool ReachedMenu() const { return menu_; }
  bool Pushed() const { return pushed_; }
  // The start-up is through (menu and push); with the bot, the whole road is.
  bool Done() const;
  // Nothing more will happen: the road is done, failed, or waits for a piece the game lacks.
  bool Finished() const { return Done() || failed_ || stalled_; }
  // A real failure: a start-up that never reached the menu, a quest that is not on the map, a
  // mission whose save never reached the backend.
  bool Failed() const { return failed_; }
  // The backend error lines seen since the last stage was reached.
  std::vector<std::string> Errors() const;
  // The closing summary; the same seed gives the same line. Empty before the bot's road began.
  std::string Summary() const;
  // Where the bot's road stopped and what it waited for, when it stopped early.
  std::string StopReason() const { return stopReason_; }

 private:
  enum class Leg { START_UP, CHOOSE_QUEST, BRIEFING, LOADING, MISSION_START, MISSION, RESULTS, MENU, DONE };

  void Stage(const std::string& line);
  void StartUpFrame();
  void BotFrame();
  void ListQuestsFrame();
  void Enter(Leg leg);
  // Gives up on the current leg after `seconds` of unscaled time, naming what never came.
  void Stall(float seconds, const std::string& waitingFor);
  bool Retry();
  void Reseed();
  // Claims a level-up or daily-reward popup the menu shows, and closes the notice of what was
  // received; true while one of them is up.
  bool ClaimPopups();

  ui::UiDriver& ui_;
  RoadOptions options_;
  int sink_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> pendingStages_;
  std::vector<std::string> errors_;
  bool guestChosen_ = false;
  bool loggedIn_ = false;
  bool titleData_ = false;
  bool loading_ = false;
  bool menu_ = false;
  bool pushed_ = false;
  bool listed_ = false;
  int pushes_ = 0;

  Leg leg_ = Leg::START_UP;
  float legSeconds_ = 0.0f;
  float startUpSeconds_ = 0.0f;
  float retrySeconds_ = 0.0f;
  float settleSeconds_ = 0.0f;
  float claimRetrySeconds_ = 0.0f;
  int claims_ = 0;
  bool failed_ = false;
  bool stalled_ = false;
  std::string stopReason_;
  std::string lastStage_;

  std::string questId_;
  std::string questObject_;
  BotGoal goal_ = BotGoal::KILL;
  std::string outcome_ = "-";
  std::optional<long long> kills_, cash_, experience_;
  std::optional<long long> moneyFound_, missionReward_, bookedCash_, bookedGold_, bookedExperience_;
  Purse savedBefore_;
  long long missionFrames_ = 0;
  double missionSeconds_ = 0.0;
  int pushesAtEnd_ = 0;
  bool resultsShown_ = false;
  bool backInMenu_ = false;
  bool savePushed_ = false;
  bool noResultsPopup_ = false;  // guarded by mutex_: the log may speak from a worker
  std::unique_ptr<BotPilot> bot_;
};
