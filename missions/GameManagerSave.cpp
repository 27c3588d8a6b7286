// The mission's results: the popup's counters and the save of the earnings, experience,
// statistics, achievements and quest into the player's record, the store and the backend.

#include "core/player/RecordHooks.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/quests/QuestManager.h"
#include "player/manager/Boosts.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"

#include <exception>
#include <memory>

namespace {

using Keys = SaveManager::SaveSettings;

MissionMenuHooks* MenuHooks() { return MissionMenuHooks::Available() ? &MissionMenuHooks::Current() : nullptr; }

bool QuestIsOpen(const std::string& id) {
  for (const QuestInfo& quest : QuestManager::GetAllQuests())
    if (quest.QuestID == id) return true;
  return false;
}

// The record as the store now holds it: what SaveInstanceToDisk must have written.
bool RecordIsStored(const UserInfo& record) {
  return SaveManager::GetInt(Keys::CASH, -1) == record.Cash && SaveManager::GetInt(Keys::GOLD, -1) == record.Geld &&
         SaveManager::GetInt(Keys::XP, -1) == record.XP && SaveManager::GetInt(Keys::LVL, -1) == record.LVL;
}

}  // namespace

MissionResults GameManager::BuildResults(bool failed) const {
  const PlayerManager* player = PlayerManager::Instance();
  const int found = player ? player->CurrentCash : 0;
  const int killed = player ? player->CurrentKilledZombies : 0;
  const ::Reward reward = CurrentQuest ? CurrentQuest->GetReward() : ::Reward();
  MissionResults results;
  results.Title = CurrentQuest ? CurrentQuest->Title : std::string();
  results.Failed = failed;
  const int divisor = failDiv > 0 ? failDiv : 1;
  results.Counters = {
      {"lblMoneyFound", 500, failed ? found / divisor : found},
      {"lblGoldReward", 500, failed ? 0 : reward.Gold},
      {"lblMissionReward", 500, failed ? 0 : reward.Cash},
      {"lblXpReward", 500, failed ? 0 : reward.XP},
      {"lblZombies", 500, killed},
  };
  return results;
}

engine::Routine GameManager::ShowFinished(bool failed) {
  co_await engine::WaitForSeconds(4.0f);
  Results = BuildResults(failed);
  if (MissionMenuHooks* menu = MenuHooks(); menu && menu->showMissionResults) {
    menu->showMissionResults();
  } else {
    engine::Log::Warning("ShowFinished: no results popup to open");
  }
}

void GameManager::Step(std::string step, bool worker) {
  saveSteps_.push_back((worker ? "worker: " : "main: ") + step);
  // Debug builds assert the thread each step is meant for.
  if (worker == engine::MainThread::IsMainThread())
    engine::Log::Error("SaveAll: '" + step + "' ran on the wrong thread");
}

engine::Routine GameManager::SaveAll(bool failed) {
  // The player manager is looked up afresh on the main thread at each step: the routine's frame
  // also lives on worker threads and keeps no reference to scene objects.
  PlayerManager* player = PlayerManager::Instance();
  const std::shared_ptr<UserInfo> record = player ? player->CurrentPlayer : nullptr;
  const auto report = [](const std::string& message) {
    engine::Log::Error("SaveAll: " + message);
    engine::MainThread::Post([] {
      if (MissionMenuHooks* menu = MenuHooks(); menu && menu->showSaveFailed) menu->showSaveFailed();
    });
  };
  if (!record || !record->IsLoaded()) {
    // Nothing is booked into a record that could never be written back.
    report("there is no loaded player record; the mission's results are not saved");
    co_return;
  }
  const int found = player->CurrentCash;
  const int divisor = failDiv > 0 ? failDiv : 1;
  const int gain = failed ? found / divisor : found;
  const ::Reward reward = CurrentQuest ? CurrentQuest->GetReward() : ::Reward();
  const bool doubled = player->Boosts && player->Boosts->CheckIsActive(static_cast<int>(PickupType::DOUBLE_MONEY_XP));
  const GameType gameType = CurrentGameTypeValue;
  const engine::DateTime started = StartDate;
  std::optional<QuestInfo> quest = CurrentQuest;
  MissionMenuHooks* menu = MenuHooks();
  const auto achievement = [menu, &record, gameType](std::string_view property, int amount) {
    if (menu && menu->incrementAchievement) menu->incrementAchievement(*record, gameType, property, amount);
  };

  // The player's own inventory saves write the same lists; they run one after another.
  const auto saving = [] {
    const PlayerManager* manager = PlayerManager::Instance();
    return manager && manager->IsSaving();
  };
  co_await engine::WaitWhile(saving);

  co_await engine::ToWorker();
  try {
    Step("currencies", true);
    record->SetPlayerStatsModified(true);
    record->AddCoinToInstance(CoinType::CASH, gain);
    if (record->Totals) record->Totals->IncreaseStatInt(gameType, "tot_cash", static_cast<std::uint64_t>(gain));
    achievement("CASH_EARNED", gain);
    Step("statistics", true);
    if (record->Totals) {
      record->Totals->IncreaseStatInt(gameType, "tot_missions_played", 1);
      record->Totals->IncreaseStatSpan(gameType, "tot_playtime", engine::DateTime::Now() - started);
    }
    record->CalculateMostUsedWeapons();
    if (!failed) {
      Step("rewards", true);
      record->AddCoinToInstance(CoinType::GOLD, reward.Gold);
      const int xp = doubled ? reward.XP * 2 : reward.XP;
      const int cash = doubled ? reward.Cash * 2 : reward.Cash;
      record->AddCoinToInstance(CoinType::CASH, cash);
      record->AddStatToInstance(UserStat::XP, xp);
      Step("level-up check", true);
      record->CheckNextLevelUp();
      if (record->Totals) record->Totals->IncreaseStatInt(gameType, "tot_missions_won", 1);
      Step("achievements", true);
      achievement("COMPLETE_MISSIONS", 1);
      achievement("CASH_EARNED", cash);
      if (record->Totals) record->Totals->IncreaseStatInt(gameType, "tot_cash", static_cast<std::uint64_t>(cash));
      if (menu && menu->saveAchievements) menu->saveAchievements(*record);
    }
  } catch (const std::exception& error) {
    report(std::string("booking the results failed: ") + error.what());
    co_return;
  }
  co_await engine::ToMain();

  co_await PlayerManager::SaveLoadout(record, [this](std::string step) { Step(std::move(step), false); });
  player = nullptr;

  co_await engine::ToWorker();
  bool stored = false;
  bool questDone = failed || !quest;
  try {
    Step("player record", true);
    // A write that did not land is tried once more before it is reported.
    for (int attempt = 0; attempt < 2 && !stored; ++attempt) {
      record->SaveInstanceToDisk(false);
      stored = RecordIsStored(*record);
    }
    if (stored && !questDone) {
      Step("completed quest", true);
      for (int attempt = 0; attempt < 2 && !questDone; ++attempt) {
        QuestManager::CompleteQuest(*quest);
        questDone = !QuestIsOpen(quest->QuestID);
      }
    }
  } catch (const std::exception& error) {
    report(std::string("saving the results failed: ") + error.what());
    co_return;
  }
  if (!stored) {
    // The quest stays open rather than be completed without the rewards it paid.
    report("the player record could not be written to the save store");
    co_return;
  }
  if (!questDone) {
    report("the completed quest could not be taken out of the quest list");
    co_return;
  }
  co_await engine::ToMain();

  Step("push", false);
  RecordHooks::PushChangedKeys();
  saveFinished_ = true;
}
