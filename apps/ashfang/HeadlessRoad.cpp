/*
 * Takes a run through guest login, the main menu, a quest, its results and back to the menu, one
 * step per Frame call. Frame first drains what the log sink queued, then advances the start-up,
 * then either lists the quests or runs the bot's current leg. Enter moves to the next leg and
 * restarts its clock; a leg that cannot go on calls Stall, which ends the run once that leg's
 * limit has passed. The pushes counted from log lines tell both the start-up and the results leg
 * that the backend has the save.
 */
#include "apps/ashfang/HeadlessRoad.h"

#include "backend/CloudManager.h"
#include "backend/UIUserAccountManager.h"
#include "core/Helpers.h"
#include "core/ThreadSafeRandom.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/UILoadingPanel.h"
#include "missions/GameManager.h"
#include "missions/LevelManager.h"
#include "missions/map/UIMapElement.h"
#include "player/manager/PlayerManager.h"
#include "services/cloud/CloudClient.h"
#include "ui/UiDriver.h"

#include <cstdio>
#include <utility>

namespace {

// How long, in unscaled game time, each leg may take before the road says what it waited for.
constexpr float kStartUpSeconds = 120.0f;
constexpr float kMenuSeconds = 10.0f;
constexpr float kBriefingSeconds = 10.0f;
constexpr float kLoadingSeconds = 60.0f;
constexpr float kMissionSeconds = 1800.0f;
// The end runs in slow motion (down to a hundredth) before the popup opens, some minutes of unscaled time.
constexpr float kResultsSeconds = 900.0f;
constexpr float kRetrySeconds = 0.5f;
// Back in the menu the level-up check and the daily calendar open their popups a couple of
// seconds in; the road waits this long with no popup up before it calls the run done.
constexpr float kMenuSettleSeconds = 4.0f;
// The quest buttons get their quests a little after the menu opens; the choice waits this long
// after the first one so that the map's order is complete and the menu's own requests to the
// backend have been answered, which would otherwise land at a wall-clock moment of the mission.
constexpr float kSettleSeconds = 3.0f;

// The menu's quest buttons, in the map's order, with the quest kind each plays.
struct QuestButton {
  // Borrowed from the scene and used just in the frame that collected it; across frames BotFrame
  // keeps the object's name instead.
  engine::GameObject* object;
  std::string id;
  BotGoal goal;
};

// Any quest kind without its own case is played as KILL.
BotGoal GoalOf(QuestType type) {
  if (type == QuestType::SURVIVE_TIME) return BotGoal::SURVIVE;
  if (type == QuestType::COLLECT) return BotGoal::COLLECT;
  return BotGoal::KILL;
}

std::vector<QuestButton> QuestButtons() {
  std::vector<QuestButton> buttons;
  // An element without a mission ID has no quest yet and is left out, so an empty result can mean
  // that the menu is still filling in.
  for (UIMapElement* element : engine::FindObjectsOfType<UIMapElement>(true))
    if (element->ButtonType == MapElementType::QUEST && !element->MissionID.empty())
      buttons.push_back({&element->gameObject(), element->MissionID, GoalOf(element->Quest)});
  return buttons;
}

const char* GoalName(BotGoal goal) {
  switch (goal) {
    case BotGoal::COLLECT: return "collect";
    case BotGoal::SURVIVE: return "survive";
    case BotGoal::KILL: break;
  }
  return "kill";
}

// A counter label's value: its digits, whatever the culture put between them.
std::optional<long long> Count(const ui::UiDriver& ui, std::string_view label) {
  const std::optional<std::string> text = ui.LabelText(label);
  if (!text) return std::nullopt;
  // Each digit shifts the value one decimal place, so "1,250" goes 1, 12, 125, 1250. A label with
  // no digit gives nullopt rather than 0, which keeps "not shown" apart from a real zero.
  long long value = 0;
  bool any = false;
  for (const char c : *text)
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    }
  return any ? std::optional<long long>(value) : std::nullopt;
}

// A dash marks a value that was never read, as opposed to 0.
std::string Field(const std::optional<long long>& value) { return value ? std::to_string(*value) : "-"; }

// The player's currencies and experience as the save store holds them.
HeadlessRoad::Purse SavedPurse() {
  using Keys = SaveManager::SaveSettings;
  return {SaveManager::GetInt(Keys::CASH, 0), SaveManager::GetInt(Keys::GOLD, 0), SaveManager::GetInt(Keys::XP, 0)};
}

}  // namespace

HeadlessRoad::HeadlessRoad(ui::UiDriver& ui, RoadOptions options) : ui_(ui), options_(std::move(options)) {
  // The sink just records under the lock; Frame does the printing and counts the pushes. The
  // comparisons rest on the exact log texts, so rewording one of those messages where it is logged
  // silently breaks a step here: without the "Successfully updated user data" line, for example,
  // no push is ever counted and the start-up runs into its limit.
  sink_ = engine::Log::AddSink([this](const engine::LogEntry& entry) {
    std::lock_guard lock(mutex_);
    if (entry.text == "(New account)") pendingStages_.push_back("load: new account, starting from the title data");
    if (entry.text == "(Existing account)") pendingStages_.push_back("load: existing account, loading its data");
    if (entry.text == "Successfully updated user data") pendingStages_.push_back("push: changed keys sent");
    // The mission's end names a missing results popup in one of two ways.
    if (entry.text.starts_with("ShowFinished: no results popup") ||
        entry.text.starts_with("ShowMissionResults: no popup manager"))
      noResultsPopup_ = true;
    // Recording opens with the first CLOUD ERROR. From then on every error-level entry is kept,
    // whatever its text, while errors logged before it are not.
    if (entry.level == engine::LogLevel::Error && (entry.text.starts_with("CLOUD ERROR") || !errors_.empty()))
      errors_.push_back(entry.text);
  });
}

// The sink captures this, so it must be gone before the members it writes to are.
HeadlessRoad::~HeadlessRoad() { engine::Log::RemoveSink(sink_); }

std::vector<std::string> HeadlessRoad::Errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

// A listing run ends with the list, a bot run with its last leg, and a run with neither as soon as
// the menu is up and the first push is through.
bool HeadlessRoad::Done() const {
  if (options_.listQuests) return listed_;
  return options_.bot ? leg_ == Leg::DONE : menu_ && pushed_;
}

void HeadlessRoad::Stage(const std::string& line) {
  // Kept so that a later stop message can say how far the run got.
  lastStage_ = line;
  std::printf("%s\n", line.c_str());
  // Flushed line by line so that progress shows at once even when the output goes to a pipe or
  // file.
  std::fflush(stdout);
}

void HeadlessRoad::Frame() {
  std::vector<std::string> stages;
  {
    std::lock_guard lock(mutex_);
    // Swapping the queue out keeps the lock short, so log entries can be queued while the lines
    // are printed.
    stages.swap(pendingStages_);
  }
  for (const std::string& line : stages) {
    // The save's push is announced by its own stage line.
    if (line.starts_with("push:")) {
      pushed_ = true;
      ++pushes_;
      // From the mission on, pushes are still counted but no longer printed here; the results leg
      // prints its own save line. The comparison relies on the order in which the legs are
      // declared.
      if (leg_ >= Leg::MISSION) continue;
    }
    Stage(line);
  }
  StartUpFrame();
  if (options_.listQuests && !Finished()) ListQuestsFrame();
  else if (options_.bot && !Finished()) BotFrame();
}

void HeadlessRoad::ListQuestsFrame() {
  if (!menu_ || !pushed_) return;
  const float dt = engine::Time::unscaledDeltaTime();
  legSeconds_ += dt;
  const std::vector<QuestButton> buttons = QuestButtons();
  if (buttons.empty()) return Stall(kMenuSeconds, "the main menu's mission map shows no quest");
  // The same wait as the bot's choice, so that the list is the one the bot would choose from.
  settleSeconds_ += dt;
  if (settleSeconds_ < kSettleSeconds) return;
  for (const QuestButton& button : buttons) Stage("quest: " + button.id + " (" + GoalName(button.goal) + ")");
  listed_ = true;
}

// Each step is latched by its own flag and checked independently, so a step is announced once and
// none has to wait for an earlier one. A session that already exists, for example, is reported
// without a guest login ever being chosen.
void HeadlessRoad::StartUpFrame() {
  CloudManager* cloud = CloudManager::Live();
  if (!guestChosen_ && cloud && LevelManager::IsInitScene()) {
    UIUserAccountManager* panel = engine::FindObjectOfType<UIUserAccountManager>();
    if (panel && panel->gameObject().activeInHierarchy()) {
      guestChosen_ = true;
      Stage("login: no stored login; playing as a guest");
      panel->PlayGuest();
    }
  }
  const services::CloudClient* client = CloudManager::Client();
  if (!loggedIn_ && client && client->HasSession()) {
    loggedIn_ = true;
    Stage("login: logged in");
  }
  if (!titleData_ && !CloudManager::TitleData().empty()) {
    titleData_ = true;
    Stage("load: title data cached");
  }
  if (!loading_ && cloud && cloud->IsLoadingScene) {
    loading_ = true;
    Stage("load: loading the main menu");
  }
  if (!menu_ && LevelManager::IsMainMenu()) {
    menu_ = true;
    Stage("menu: main menu reached");
  }
  // Once both are reached the start-up clock stops, so the limit below cannot fail a run that is
  // already past this point.
  if (menu_ && pushed_) return;
  startUpSeconds_ += engine::Time::unscaledDeltaTime();
  if (startUpSeconds_ >= kStartUpSeconds && !failed_) {
    failed_ = true;
    stopReason_ = "the backend did not see the start-up through within " +
                  std::to_string(static_cast<int>(kStartUpSeconds)) + " s of game time; last stage \"" +
                  (lastStage_.empty() ? std::string("none") : lastStage_) + "\"";
    if (bot_) bot_->Release();
  }
}

// Clearing both timers gives the new leg its full limit and lets its first Retry through at once
// instead of after a leftover pause.
void HeadlessRoad::Enter(Leg leg) {
  leg_ = leg;
  legSeconds_ = 0.0f;
  retrySeconds_ = 0.0f;
}

// Called on every frame a leg has to wait, and without effect until the leg's clock reaches the
// limit: with 10 seconds, a call at 9.9 returns and one at 10.0 stops the run. A limit of 0
// therefore stops at once.
void HeadlessRoad::Stall(float seconds, const std::string& waitingFor) {
  if (legSeconds_ < seconds) return;
  stalled_ = true;
  stopReason_ = "stopped after \"" + lastStage_ + "\": " + waitingFor;
  // Past the mission's end an unsaved result is lost earnings, whatever else was awaited.
  if (leg_ >= Leg::RESULTS && !savePushed_) {
    failed_ = true;
    // Added just when the awaited thing is not the save itself, so that the reason does not name
    // it twice.
    if (waitingFor.find("save") == std::string::npos)
      stopReason_ += "; the mission's save never reached the backend";
  }
  if (bot_) bot_->Release();
}

void HeadlessRoad::Reseed() {
  // The quest's set-up and then the mission itself begin from the run's seed, whatever the menu
  // and the loading drew while the backend answered in its own time. The game's two other
  // generators start from the clock otherwise.
  engine::Random::InitState(options_.seed);
  Helpers::SeedRandom(options_.seed);
  ThreadSafeRandom::Seed(options_.seed);
}

// Returns true as long as one of the popups is up, whether or not it was clicked in this frame, so
// callers must treat true as "the menu is still covered". It handles the first shown popup in
// table order and leaves any other to a later call. Its countdown is separate from Retry's and is
// not cleared by Enter.
bool HeadlessRoad::ClaimPopups() {
  struct Claim {
    const char* window;
    const char* stage;
  };
  // A null stage means the popup is clicked away but neither counted as a claim nor announced.
  static constexpr Claim kClaims[] = {
      {"PopupLevlReached", "menu: level-up reward claimed"},
      {"PopupDailyReward", "menu: daily reward claimed"},
      {"PopupRewardConfirmation", nullptr},
  };
  if (claimRetrySeconds_ > 0.0f) claimRetrySeconds_ -= engine::Time::unscaledDeltaTime();
  for (const Claim& claim : kClaims) {
    if (!ui_.IsShown(claim.window)) continue;
    if (claimRetrySeconds_ > 0.0f) return true;
    // Set before the click, so a refused click also waits before the next try.
    claimRetrySeconds_ = kRetrySeconds;
    const std::string button = std::string(claim.window) + "/btnPositive";
    if (ui_.Click(button) && claim.stage) {
      ++claims_;
      Stage(claim.stage);
    }
    return true;
  }
  return false;
}

// Lets the first call through and then one after each pause. The frame that brings the countdown
// to zero still returns false: at 0.25 seconds a frame, a granted try is followed by two refusals
// and then the next try.
bool HeadlessRoad::Retry() {
  if (retrySeconds_ > 0.0f) {
    retrySeconds_ -= engine::Time::unscaledDeltaTime();
    return false;
  }
  retrySeconds_ = kRetrySeconds;
  return true;
}

void HeadlessRoad::BotFrame() {
  const float dt = engine::Time::unscaledDeltaTime();
  legSeconds_ += dt;
  switch (leg_) {
    case Leg::START_UP:
      if (menu_ && pushed_) Enter(Leg::CHOOSE_QUEST);
      return;

    case Leg::CHOOSE_QUEST: {
      if (ClaimPopups()) return Stall(kMenuSeconds, "a reward popup of the menu never took its claim");
      const std::vector<QuestButton> buttons = QuestButtons();
      if (buttons.empty()) return Stall(kMenuSeconds, "the main menu's mission map shows no quest");
      // An empty id means that no quest is chosen yet. Once it is set, later frames skip the
      // choice and keep trying the same button. The settling time grows just in frames in which
      // the map shows a quest.
      if (questId_.empty()) {
        settleSeconds_ += dt;
        if (settleSeconds_ < kSettleSeconds) return;
        const QuestButton* chosen = &buttons.front();
        if (options_.quest) {
          chosen = nullptr;
          for (const QuestButton& button : buttons)
            if (button.id == *options_.quest) chosen = &button;
          if (!chosen) {
            // An unknown quest fails at once, listing the ids the map does have, since the
            // settling time has already passed.
            failed_ = true;
            std::string ids;
            for (const QuestButton& button : buttons) ids += (ids.empty() ? "" : ", ") + button.id;
            stopReason_ = "the mission map has no quest " + *options_.quest + " (it has " + ids + ")";
            return;
          }
        }
        questId_ = chosen->id;
        // The id serves the reports, the object's name is what the click looks for.
        questObject_ = chosen->object->name();
        goal_ = chosen->goal;
        // The settling time must not eat into the limit for getting the click accepted.
        legSeconds_ = 0.0f;
      }
      // Between two tries the frame merely checks the leg's limit; the same pattern guards the
      // fight button.
      if (!Retry()) return Stall(kMenuSeconds, "the quest button " + questObject_ + " never took a click");
      const ui::TouchResult click = ui_.Click(questObject_);
      if (!click) return Stall(kMenuSeconds, "the quest button " + questObject_ + " refused the click: " + click.reason);
      Stage("quest: " + questId_ + " chosen (" + GoalName(goal_) + ")");
      Enter(Leg::BRIEFING);
      return;
    }

    case Leg::BRIEFING: {
      if (!ui_.IsShown("PreBattlePanel")) return Stall(kBriefingSeconds, "the briefing window never opened");
      if (!Retry()) return Stall(kBriefingSeconds, "the briefing's fight button never took a click");
      const ui::TouchResult click = ui_.Click("btnFight");
      if (!click) return Stall(kBriefingSeconds, "the briefing's fight button refused the click: " + click.reason);
      // A missing or empty title falls back to the quest's id.
      const std::string title = ui_.LabelText("lblMissionTitle").value_or("");
      Stage("briefing: " + (title.empty() ? questId_ : title) + "; fight");
      Reseed();
      Enter(Leg::LOADING);
      return;
    }

    case Leg::LOADING: {
      const UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>();
      const bool shown = panel && panel->gameObject().activeInHierarchy();
      // Leaving the main menu counts as well, since a short loading screen could come and go
      // between two looks.
      if (shown || !LevelManager::IsMainMenu()) {
        Stage("loading: the loading screen is up");
        Enter(Leg::MISSION_START);
        return;
      }
      return Stall(kLoadingSeconds, "the fight button opened no loading screen");
    }

    case Leg::MISSION_START: {
      GameManager* game = engine::FindObjectOfType<GameManager>();
      PlayerManager* player = engine::FindObjectOfType<PlayerManager>();
      // Finding the two objects is not enough: both must have finished their set-up before the bot
      // may act on the scene.
      if (game && game->wasInit && player && player->wasInit) {
        Stage("mission: started on " + engine::SceneManager::GetActiveSceneName());
        // Taken before the bot's first frame, as the base for what the mission booked: 500 cash
        // here and 740 after the save's push give a booked 240.
        savedBefore_ = SavedPurse();
        Reseed();
        bot_ = std::make_unique<BotPilot>(ui_, goal_, options_.seed);
        Enter(Leg::MISSION);
        return;
      }
      const std::string scene = engine::SceneManager::GetActiveSceneName();
      // Both cases share one limit; the scene's name tells a load that never happened from a map
      // that loaded but did not start.
      if (scene == LevelManager::SCENE_MAINMENU)
        return Stall(kLoadingSeconds, "the loading screen never loaded the quest's map");
      return Stall(kLoadingSeconds, "the map " + scene + " never started a mission (no mission controller and player)");
    }

    case Leg::MISSION: {
      GameManager* game = engine::FindObjectOfType<GameManager>();
      // With the mission's controller gone there is no result to wait for, so the zero limit stops
      // the run in this frame.
      if (!game) {
        outcome_ = "left";
        return Stall(0.0f, "the mission's scene closed before the mission ended");
      }
      // Counts the ending frame too. The time is unscaled, so slow motion does not shorten it.
      ++missionFrames_;
      missionSeconds_ += dt;
      if (game->IsGameEnded || game->IsGameFailed) {
        // Let go first, so that no held fire or move input carries over into the results.
        bot_->Release();
        outcome_ = game->IsGameFailed ? "defeat" : "victory";
        Stage("mission: ended in " + outcome_);
        // The results leg waits for a push beyond this count. With 3 pushes by now, the 4th is
        // taken as the mission's save, and those sent during play are not mistaken for it.
        pushesAtEnd_ = pushes_;
        Enter(Leg::RESULTS);
        return;
      }
      bot_->Frame();
      return Stall(kMissionSeconds, "the mission never ended");
    }

    case Leg::RESULTS: {
      // The results popup and the save's push come in either order.
      if (!resultsShown_ && ui_.IsShown("btnComplete")) {
        // Latched so that the labels are read once, when the complete button appears, and not
        // again on later frames.
        resultsShown_ = true;
        kills_ = Count(ui_, "lblZombies");
        const auto found = Count(ui_, "lblMoneyFound");
        const auto reward = Count(ui_, "lblMissionReward");
        // One missing label counts as 0, so 120 found with no reward shown gives 120; with both
        // missing the total stays unknown.
        if (found || reward) cash_ = found.value_or(0) + reward.value_or(0);
        moneyFound_ = found;
        missionReward_ = reward;
        experience_ = Count(ui_, "lblXpReward");
        Stage("results: " + Field(kills_) + " kills, " + Field(cash_) + " cash, " + Field(experience_) + " experience");
      }
      if (!savePushed_ && pushes_ > pushesAtEnd_) {
        savePushed_ = true;
        // What the save booked, boosts included: the store's purse now against the mission's start.
        const Purse after = SavedPurse();
        bookedCash_ = after.cash - savedBefore_.cash;
        bookedGold_ = after.gold - savedBefore_.gold;
        bookedExperience_ = after.experience - savedBefore_.experience;
        Stage("save: results saved and pushed");
      }
      if (resultsShown_ && savePushed_) {
        Enter(Leg::MENU);
        return;
      }
      bool noPopup = false;
      {
        std::lock_guard lock(mutex_);
        noPopup = noResultsPopup_;
      }
      // Without a popup there is nothing more to wait for once the save is through.
      if (noPopup && savePushed_) return Stall(0.0f, "the gameplay scene has no results popup to open");
      // The missing save is named first because it turns the stop into a failure, while a missing
      // popup alone does not.
      if (!savePushed_) return Stall(kResultsSeconds, "the mission's save never pushed its keys");
      return Stall(kResultsSeconds, noPopup ? "the gameplay scene has no results popup to open"
                                            : "the results popup never finished counting up");
    }

    case Leg::MENU:
      if (LevelManager::IsMainMenu()) {
        if (!backInMenu_) {
          backInMenu_ = true;
          Stage("menu: back in the main menu");
          // The wait for the menu had the long results limit; the popups are held to the short
          // menu limit, so the clock must start over.
          legSeconds_ = 0.0f;
          // The quest choice left at least 3 seconds on this counter, which would otherwise cut
          // the 4 second wait to 1 or less.
          settleSeconds_ = 0.0f;
        }
        if (ClaimPopups()) {
          // Each popup restarts the wait, so the run is done after 4 seconds in a row without one.
          settleSeconds_ = 0.0f;
          return Stall(kMenuSeconds, "a reward popup of the menu never took its claim");
        }
        settleSeconds_ += dt;
        if (settleSeconds_ >= kMenuSettleSeconds) Enter(Leg::DONE);
        return;
      }
      // The click's result is not needed: the button is tried again after each pause until the
      // main menu is seen.
      if (Retry() && ui_.IsShown("btnComplete")) ui_.Click("btnComplete");
      return Stall(kResultsSeconds, "the results popup's complete button never led to the main menu");

    case Leg::DONE:
      return;
  }
}

// Empty until a quest is chosen. Cash is what the results popup showed and booked cash is the
// change in the save store, so the two can differ; values never reached print as a dash.
std::string HeadlessRoad::Summary() const {
  if (questId_.empty()) return {};
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", missionSeconds_);
  return "summary: quest " + questId_ + ", outcome " + outcome_ + ", kills " + Field(kills_) + ", cash " +
         Field(cash_) + ", experience " + Field(experience_) + ", money found " + Field(moneyFound_) +
         ", mission reward " + Field(missionReward_) + ", booked cash " + Field(bookedCash_) + ", gold " +
         Field(bookedGold_) + ", experience " + Field(bookedExperience_) + ", mission time " + time + " s, frames " +
         std::to_string(missionFrames_);
}
