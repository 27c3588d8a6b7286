/*
 * Runs missions to their end and checks what the player sees and what is stored. A win or a death
 * sets IsGameEnded at once; after that the game slows down, the banner and the results popup
 * follow in game time, and the save goes through its steps on the worker and the main thread.
 * Tests therefore trigger the end through MissionHooks or the game's methods, wait with
 * RunUntilSaved, and only then compare the SaveManager values, the statistics, the quest list and
 * the queued keys. The remaining tests look at events within a mission, such as kills, pickups,
 * blows and barrels, and at reviving, which can call the end off until the save has started.
 */
#include "tests/missions/mission/MissionScene.h"

#include "core/GameClock.h"
#include "core/items/PickupInfo.h"
#include "core/player/UserInfo.h"
#include "core/widgets/CountdownTimer.h"
#include "backend/TitleKeys.h"
#include "content/TitleDataBuilder.h"
#include "core/items/WeaponInfo.h"
#include "core/player/PlayerScoreItem.h"
#include "engine/Resources.h"
#include "missions/objects/CollectableItem.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/objects/MoneyPickup.h"
#include "missions/zombies/AIZombie.h"
#include "player/manager/Boosts.h"
#include "player/hud/UIDamageIndicator.h"
#include "missions/MissionHooks.h"
#include "ui/HUDText.h"
#include "ui/TweenAlpha.h"
#include "ui/UIProgressBar.h"
#include "ui/UILabel.h"

#include <gtest/gtest.h>

namespace mission_test {
namespace {

using Keys = SaveManager::SaveSettings;

class MissionEnd : public MissionScene {
 protected:
  // Waits for the save first, since cash, statistics and quests are written only during it. The
  // expected sums rest on the fixture quest's reward of 200 cash and 2 gold: with 40 found, the
  // balance grows by 240 and tot_cash becomes 240. It fits only a first, unboosted victory,
  // because the statistics must stand at exactly 1. The completed quest must be gone while main_9
  // remains exactly once, which shows that the list was edited and not emptied.
  void ExpectVictorySaved(const std::string& questId) {
    ASSERT_TRUE(RunUntilSaved());
    EXPECT_TRUE(game->IsGameEnded);
    EXPECT_EQ(saveFailures, 0);
    const int found = manager->CurrentCash;
    EXPECT_EQ(SaveManager::GetInt(Keys::CASH), START_CASH + found + 200) << "cash found and the reward";
    EXPECT_EQ(SaveManager::GetInt(Keys::GOLD), START_GOLD + 2);
    EXPECT_EQ(Stat("tot_missions_played"), 1u);
    EXPECT_EQ(Stat("tot_missions_won"), 1u);
    EXPECT_EQ(Stat("tot_cash"), static_cast<std::uint64_t>(found + 200));
    const std::vector<std::string> ids = StoredQuestIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), questId), 0) << "the completed quest leaves the list";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "main_9"), 1);
    const std::set<std::string> queued = QueuedKeys();
    // These five keys must be queued together; a defeat queues cash and statistics but leaves the
    // quest list out.
    for (const std::string_view key : {Keys::CASH, Keys::GOLD, Keys::XP, Keys::TOTAL_PLAYER_STATS, Keys::QUESTS})
      EXPECT_TRUE(queued.count(std::string(key))) << key;
  }
};

TEST_F(MissionEnd, KillQuestIsWonWhenItsKillsAreBookedAndLaterKillsChangeNothing) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 3));
  ui::UILabel* label = game->lblObjective.Get();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Kill 3 zombies");
  MissionHooks& hooks = MissionHooks::Current();
  ASSERT_TRUE(hooks.triggerQuestTask);
  hooks.triggerQuestTask();
  EXPECT_EQ(label->text(), "Kill 2 zombies") << "the label counts down";
  EXPECT_FALSE(game->IsGameEnded);
  hooks.triggerQuestTask();
  hooks.triggerQuestTask();
  EXPECT_TRUE(game->IsGameEnded);
  hooks.triggerQuestTask();  // after the end
  // The fourth trigger came after the end, so the count has to stay at the 3 the quest asked for.
  EXPECT_EQ(dynamic_cast<KillAmountTask*>(game->CurrentQuest->GetTask())->Killed, 3);
  ExpectVictorySaved("main_3");
}

TEST_F(MissionEnd, KillsAndHeadshotsCountIntoTotalsAndAchievementsAsTheyHappen) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 3));
  std::vector<std::string> booked;
  // Takes the place of the achievement hook after the mission has started and records each call as
  // text, for example "KILL_ZOMBIES local 1", so the game type, the name and the amount are
  // compared together.
  MissionMenuHooks::Current().incrementAchievement = [&](UserInfo&, GameType type, std::string_view property, int amount) {
    booked.push_back(std::string(property) + (type == GameType::LOCAL ? " local " : " network ") + std::to_string(amount));
  };
  ASSERT_TRUE(manager->CurrentPlayer && manager->CurrentPlayer->Totals);
  // Read before the hooks run, so the check below is a difference and does not depend on the
  // totals the player starts with.
  const std::uint64_t before = manager->CurrentPlayer->Totals->GetStatInt(GameType::LOCAL, "tot_z_kills");
  MissionHooks& hooks = MissionHooks::Current();
  ASSERT_TRUE(hooks.increaseStat && hooks.incrementAchievement);
  hooks.increaseStat("tot_z_kills");
  hooks.incrementAchievement("KILL_ZOMBIES");
  hooks.incrementAchievement("HEADSHOTS");
  EXPECT_EQ(manager->CurrentPlayer->Totals->GetStatInt(GameType::LOCAL, "tot_z_kills"), before + 1);
  EXPECT_EQ(booked, (std::vector<std::string>{"KILL_ZOMBIES local 1", "HEADSHOTS local 1"}));
}

TEST_F(MissionEnd, SurviveQuestIsWonOnItsTimer) {
  StartMission(Quest("main_3", QuestType::SURVIVE_TIME, 5));
  ASSERT_TRUE(game->survivalTimer);
  // After 1.5 s of a 5 s quest the label must still show a running time below ten seconds, and the
  // mission must be open. The 8 s limit further down leaves room for the rest.
  driver().Seconds(1.5f);
  EXPECT_NE(game->lblObjective->text().find("Survive 00:0"), std::string::npos) << game->lblObjective->text();
  EXPECT_FALSE(game->IsGameEnded);
  ASSERT_TRUE(driver().RunUntil([this] { return game->IsGameEnded; }, 8.0f));
  ExpectVictorySaved("main_3");
}

TEST_F(MissionEnd, CollectQuestIsWonByPickingUpItsSupplies) {
  StartMission(Quest("main_3", QuestType::COLLECT, 3));
  EXPECT_EQ(game->lblObjective->text(), "Collect 0/3 supplies");
  ASSERT_TRUE(driver().RunUntil([] { return engine::FindObjectsOfType<CollectableItem>().size() == 3; }, 4.0f))
      << "the supplies stand at the item spawn points 2 s after the start";
  for (const CollectableItem* item : engine::FindObjectsOfType<CollectableItem>()) {
    ASSERT_TRUE(item->label);
    EXPECT_EQ(item->label->text(), "Supply run");
  }
  for (int picked = 1; picked <= 3; ++picked) {
    // A collected supply disappears, so the front of a fresh search is one still lying there.
    // Moving it onto the player sets off the pickup, and the number of supplies left goes 2, 1, 0.
    CollectableItem* item = engine::FindObjectsOfType<CollectableItem>().front();
    item->transform().SetPosition(body->transform().position());
    ASSERT_TRUE(driver().RunUntil([&] { return engine::FindObjectsOfType<CollectableItem>().size() == 3u - picked; }, 2.0f));
    // The third pickup completes the quest, so the counting text is checked only while supplies
    // are left.
    if (picked < 3) {
      EXPECT_EQ(game->lblObjective->text(), "Collect " + std::to_string(picked) + "/3 supplies");
    }
    const ui::HUDText* said = engine::GameObject::Find("HUDManager")->transform().Find("text")->gameObject().GetComponent<ui::HUDText>();
    ASSERT_FALSE(said->entries().empty());
    EXPECT_EQ(said->entries().back().text, "Supplies collected");
  }
  EXPECT_TRUE(game->IsGameEnded);
  ExpectVictorySaved("main_3");
}

TEST_F(MissionEnd, DeathIsADefeatThatKeepsAFifthOfTheCashAndTheQuest) {
  StartMission(Quest("main_3", QuestType::SURVIVE_TIME, 120));
  manager->CurrentCash = 7;
  const std::vector<std::string> before = StoredQuestIds();
  // Far more damage than the player's health, so one call is the death, and it ends the mission
  // before the 120 s timer could win it.
  body->ApplyDamage(10000.0f);
  EXPECT_TRUE(game->IsGameEnded);
  EXPECT_FALSE(game->survivalTimer->IsRunning()) << "the timer stops with the death";
  ASSERT_TRUE(RunUntilSaved());
  EXPECT_EQ(saveFailures, 0);
  // Whole-number division: 7 / 5 gives 1, and the remainder is dropped. The same 1 is what
  // tot_cash books, not the 7 found.
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH), START_CASH + 1) << "7 / 5";
  EXPECT_EQ(SaveManager::GetInt(Keys::GOLD), START_GOLD);
  EXPECT_EQ(Stat("tot_missions_played"), 1u);
  EXPECT_EQ(Stat("tot_missions_won"), 0u);
  EXPECT_EQ(Stat("tot_cash"), 1u);
  EXPECT_EQ(StoredQuestIds(), before) << "the quest stays open";
  const std::set<std::string> queued = QueuedKeys();
  EXPECT_TRUE(queued.count(std::string(Keys::CASH)));
  EXPECT_TRUE(queued.count(std::string(Keys::TOTAL_PLAYER_STATS)));
  EXPECT_FALSE(queued.count(std::string(Keys::QUESTS))) << "the quest list was not written";
  const MissionResults& results = game->Results;
  EXPECT_TRUE(results.Failed);
  ASSERT_EQ(results.Counters.size(), 5u);
  EXPECT_EQ(results.Counters[0].ID, "lblMoneyFound");
  EXPECT_EQ(results.Counters[0].CountValue, 1);
  // The counters between the money found and the last one must read 0, since a defeat pays no
  // reward.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(results.Counters[i].CountValue, 0) << results.Counters[i].ID;
}

// The score table as the shipped title data holds it.
void LoadShippedScores() {
  // Reads the default title data folder but hands only the score table entry to the parser. Call
  // it before asking PlayerScoreItem for a reward and before the mission starts. An error from
  // Assemble is passed on as the failure text.
  std::string error;
  const auto title = TitleDataBuilder::Assemble(TitleDataBuilder::DefaultFolder(), error);
  ASSERT_TRUE(title) << error;
  const auto scores = title->find(std::string(TitleKeys::MULTI_SCORE_TABLE));
  ASSERT_NE(scores, title->end());
  TitleKeys::Parse({*scores});
  ASSERT_TRUE(TitleKeys::CachedMultiScores);
}

// Returns a pointer into the manager's own score rows, not a copy, or null when there is no row of
// that type; callers check for null before reading it.
const PlayerScoreItem* Row(const PlayerManager& manager, PlayerScoreItem::ScoreItem type) {
  for (const PlayerScoreItem& row : manager.PlayerScores)
    if (row.Type == type) return &row;
  return nullptr;
}

// Puts a zombie with 100 health into the running mission, outside the normal spawning. Init runs
// before SetStats, and the object belongs to the scene, so the reference must not be used after
// the zombie is removed.
AIZombie& Zombie(const engine::Vector3& at) {
  engine::GameObject* object = engine::Instantiate("RottenNetwork", at, engine::Quaternion(1, 0, 0, 0));
  AIZombie& zombie = *object->GetComponent<AIZombie>();
  zombie.Init();
  zombie.SetStats(100, 10, 0, 0, 3, false);
  return zombie;
}

TEST_F(MissionEnd, AKillBooksItsScoreCashAndStreakAndLeavesCashToPickUp) {
  // Must come first: the reward read next and the scores booked during the mission both come from
  // this table.
  LoadShippedScores();
  const std::optional<PlayerScoreItem> worth = PlayerScoreItem::GetScoreItemByType(PlayerScoreItem::ScoreItem::ZOMBIE_KILL);
  ASSERT_TRUE(worth);
  const int killCash = worth->CashReward;
  ASSERT_GT(killCash, 0);
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 3));
  AIZombie& zombie = Zombie({0, 0, 8});
  driver().Frames(2);
  // Its health bar and floating text live on the HUD, the bar hidden until a hit.
  ASSERT_TRUE(zombie.healthBar && zombie.hpBarParent && zombie.enemyFloatingText);
  const engine::GameObject* hud = engine::GameObject::Find("HUDManager");
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(zombie.hpBarParent->transform().parent(), &hud->transform());
  EXPECT_FALSE(zombie.hpBarParent->activeSelf());
  // A hit that does not kill: 30 of 100 health leaves the bar at 0.7.
  zombie.ApplyDamage(30.0f, {0, 0, 1}, body->transform().position(), false);
  EXPECT_TRUE(zombie.hpBarParent->activeSelf()) << "a hit shows the bar";
  EXPECT_FLOAT_EQ(zombie.healthBar->value(), 0.7f);
  ASSERT_TRUE(driver().RunUntil([&] { return !zombie.hpBarParent->activeSelf(); }, 3.0f)) << "and hides it again";
  EXPECT_TRUE(zombie.spawnIndicator) << "its arrival shows on the HUD within two seconds";
  // 150 is more than the 70 health left, so this hit kills. The cash is booked at once, while the
  // loot the zombie drops is separate and must be picked up.
  zombie.ApplyDamage(150.0f, {0, 0, 1}, body->transform().position(), false);
  ASSERT_TRUE(zombie.IsDead);
  EXPECT_EQ(manager->CurrentCash, killCash) << "the kill's cash";
  ui::HUDText* texts = zombie.enemyFloatingText.Get();
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->entries().size(), 1u);
  EXPECT_EQ(texts->entries()[0].text, "$" + std::to_string(killCash) + " Zombie kill");
  // The experience text is added a moment after the cash text, so the second entry can be read
  // only once some time has passed.
  driver().Seconds(0.15f);
  ASSERT_EQ(texts->entries().size(), 2u) << "the experience follows";
  EXPECT_EQ(texts->entries()[1].text, std::to_string(static_cast<int>(worth->ScoreXP)) + " Zombie kill");
  ASSERT_TRUE(driver().RunUntil([&] { return !zombie.hpBarParent && !zombie.enemyFloatingText; }, 1.0f))
      << "the dead zombie's HUD pieces go";
  const PlayerScoreItem* row = Row(*manager, PlayerScoreItem::ScoreItem::ZOMBIE_KILL);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(static_cast<int>(row->ItemValue), 1);
  EXPECT_NEAR(static_cast<int>(row->ScoreXP), static_cast<int>(worth->ScoreXP), 4);
  EXPECT_EQ(manager->killStreak, 1);

  ASSERT_TRUE(driver().RunUntil([] { return !engine::FindObjectsOfType<MoneyPickup>().empty(); }, 2.0f))
      << "the dead zombie leaves cash behind";
  MoneyPickup* cash = engine::FindObjectsOfType<MoneyPickup>().front();
  const int loot = cash->cashToAdd;
  EXPECT_GE(loot, 50) << "an easy quest's loot";
  EXPECT_LE(loot, 100);
  ASSERT_TRUE(cash->pickupText);
  ui::HUDText* cashText = cash->pickupText.Get();
  // Brings the cash to the player instead of walking there. The balance must reach the kill's cash
  // plus the loot exactly, so a kill or pickup booked twice would run into the time limit.
  cash->transform().SetPosition(body->transform().position());
  ASSERT_TRUE(driver().RunUntil([&] { return manager->CurrentCash == killCash + loot; }, 2.0f));
  ASSERT_EQ(cashText->entries().size(), 1u);
  EXPECT_EQ(cashText->entries()[0].text, std::to_string(loot)) << "the pickup shows its cash";

  // With the knife out the kill is a melee kill.
  AIZombie& second = Zombie({3, 0, 8});
  driver().Frames(2);
  // The kind of kill follows the weapon held at the moment of death, so this has to be set before
  // the blow. The melee kill gets a row of its own, while the streak counts both kinds and reaches
  // 2.
  manager->CurrentWeponInfo = std::make_shared<WeaponInfo>();
  manager->CurrentWeponInfo->IsMelee = true;
  second.ApplyDamage(150.0f, {0, 0, 1}, body->transform().position(), false);
  ASSERT_TRUE(second.IsDead);
  const PlayerScoreItem* melee = Row(*manager, PlayerScoreItem::ScoreItem::MELEE_KILL);
  ASSERT_NE(melee, nullptr);
  EXPECT_EQ(static_cast<int>(melee->ItemValue), 1);
  EXPECT_EQ(static_cast<int>(row->ItemValue), 1) << "no second zombie kill";
  EXPECT_EQ(manager->killStreak, 2);
}

TEST_F(MissionEnd, AZombiesBlowShowsWhereItCameFrom) {
  StartMission(Quest("main_3", QuestType::SURVIVE_TIME, 120));
  // Starts the zombie two units to the player's side, so it soon gets near enough to strike; the
  // wait ends with the first loss of health.
  AIZombie& zombie = Zombie(body->transform().position() + engine::Vector3{2, -0.5f, 0});
  const float before = body->GetHealth();
  ASSERT_TRUE(driver().RunUntil([&] { return body->GetHealth() < before; }, 30.0f));
  ASSERT_TRUE(zombie.indicator);
  // Despite its name, attackDirection is compared with a position: it holds the point the blow
  // came from, within one unit of where the zombie stands.
  EXPECT_LT(engine::Distance(zombie.indicator->attackDirection, zombie.transform().position()), 1.0f);
}

TEST_F(MissionEnd, AShotBarrelShowsItsHealthOnTheHudForAWhile) {
  StartMission(Quest("main_3", QuestType::SURVIVE_TIME, 120));
  TitleKeys::CachedBarrelHP = 0;
  ExplodingObject& barrel =
      *engine::Instantiate("ExplodingBarrelNew", {6, 0, 6}, engine::Quaternion(1, 0, 0, 0))->GetComponent<ExplodingObject>();
  driver().Frames(1);
  barrel.ApplyDamage("", 50);
  ASSERT_TRUE(barrel.healthBar && barrel.childHpBar);
  EXPECT_EQ(barrel.childHpBar->transform().parent(), &engine::GameObject::Find("HUDManager")->transform());
  EXPECT_TRUE(barrel.childHpBar->activeSelf());
  // The shot of 50 takes only 25 from the barrel's 200, so the bar stands at 175 / 200 = 0.875.
  EXPECT_FLOAT_EQ(barrel.healthBar->value(), 175.0f / 200.0f);
  driver().Seconds(2.2f);
  EXPECT_FALSE(barrel.childHpBar->activeSelf()) << "hidden two seconds after the shot";
}

TEST_F(MissionEnd, TheDoubleMoneyBoostDoublesTheCashFoundAndTheQuestsCashAndExperience) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 1));
  auto boost = std::make_shared<PickupInfo>();
  boost->ID = "double_money";
  boost->Type = PickupType::DOUBLE_MONEY_XP;
  boost->IsExpirable = true;
  // The expiry must lie ahead of the game clock, so that the boost still counts when the reward is
  // booked.
  boost->ExpireDate = GameClock::Now() + engine::TimeSpan(1, 0, 0);
  ASSERT_TRUE(manager->Boosts);
  manager->Boosts->active = std::vector<std::shared_ptr<PickupInfo>>{boost};
  manager->CurrentCash = 40;
  const int xpBefore = manager->CurrentPlayer->XP;
  MissionHooks::Current().triggerQuestTask();
  ASSERT_TRUE(RunUntilSaved());
  EXPECT_EQ(saveFailures, 0);
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH), START_CASH + 80 + 400) << "found 40 and reward 200, both doubled";
  EXPECT_EQ(SaveManager::GetInt(Keys::GOLD), START_GOLD + 2) << "gold is never doubled";
  // The quest's 100 experience is booked twice over, while its counter below still shows 100. The
  // cash reward behaves the same way: 400 is booked and 200 shown. Only the money found is shown
  // doubled.
  EXPECT_EQ(manager->CurrentPlayer->XP, xpBefore + 200);
  const MissionResults& results = game->Results;
  ASSERT_EQ(results.Counters.size(), 5u);
  EXPECT_EQ(results.Counters[0].CountValue, 80) << "the money found shows doubled";
  EXPECT_EQ(results.Counters[2].CountValue, 200) << "the reward shows as the quest holds it";
  EXPECT_EQ(results.Counters[3].CountValue, 100);
}

TEST_F(MissionEnd, EveryPathToTheEndSavesOnce) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 1));
  manager->CurrentCash = 40;
  // The win comes first and decides the result. The three calls after it are other ways into the
  // end, and none of them may turn the victory into a defeat or start a second save.
  MissionHooks::Current().triggerQuestTask();
  game->FailGame();               // a death right after the win
  game->InvokeMissionEnd(true);   // the failed popup's exit
  game->ConfirmExit(false);
  ASSERT_TRUE(RunUntilSaved());
  // Runs on past the finished save, so that a second results popup or a late second booking would
  // have time to show up in the counts.
  driver().Seconds(2.0f);
  EXPECT_EQ(resultsShown, 1);
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH), START_CASH + 40 + 200) << "booked once, as a victory";
  EXPECT_EQ(Stat("tot_missions_played"), 1u);
  EXPECT_EQ(Stat("tot_missions_won"), 1u);
}

TEST_F(MissionEnd, EndRunsInGameTimeAndTheSaveHopsInItsFixedOrder) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 1));
  // Taken before the trigger, as the times below are measured from the winning kill in game time:
  // 0.1 s to the slow-down, 2 s more to the banner at 2.1 s, and the popup at 4.1 s.
  const float endedAt = engine::Time::time();
  MissionHooks::Current().triggerQuestTask();
  EXPECT_FALSE(game->IsPaused()) << "0.1 s of game time pass first";
  ASSERT_TRUE(driver().RunUntil([this] { return game->IsPaused(); }, 5.0f));
  EXPECT_GE(engine::Time::time() - endedAt, 0.1f - 1e-4f);
  // Paused here means slowed, not stopped: game time must keep moving or the banner would never
  // come. At a scale of 0.05, 2 s of game time take 40 s of unscaled time, hence the wide limits
  // on the waits.
  EXPECT_LE(engine::Time::timeScale(), 0.05f + 1e-4f);
  EXPECT_FALSE(game->tweenMissionComplete->isPlaying());
  ASSERT_TRUE(driver().RunUntil([this] { return game->tweenMissionComplete->isPlaying(); }, 300.0f));
  EXPECT_GE(engine::Time::time() - endedAt, 2.1f - 1e-3f) << "the banner after 2 s";
  EXPECT_EQ(resultsShown, 0);
  ASSERT_TRUE(RunUntilSaved());
  ASSERT_TRUE(resultsAt);
  EXPECT_GE(*resultsAt - endedAt, 4.1f - 1e-3f) << "the results popup after 4 s";
  // The order matters. The main-thread steps for weapons and ammunition come before the player
  // record is written, and the completed quest is taken off the list only after that record, so a
  // record that fails leaves the quest open. The push comes last, when the other steps are done.
  const std::vector<std::string> expected{
      "worker: currencies", "worker: statistics",  "worker: rewards",       "worker: level-up check",
      "worker: achievements", "main: last weapon", "main: ammunition",      "main: weapon usage",
      "worker: player record", "worker: completed quest", "main: push"};
  EXPECT_EQ(game->SaveSteps(), expected);
  EXPECT_FALSE(manager->IsSaving()) << "the inventory saves ended before the record was written";
}

TEST_F(MissionEnd, ReviveBringsThePlayerBackAndTheMissionRunsOn) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 1));
  // A revive costs 15: the 20 held here leave 5.
  manager->CurrentPlayer->Geld = 20;
  game->FailGame();
  ASSERT_TRUE(game->IsGameEnded);
  ASSERT_TRUE(game->Revive());
  EXPECT_FALSE(game->IsGameEnded) << "the revived player's mission goes on";
  EXPECT_EQ(static_cast<int>(manager->CurrentPlayer->Geld), 5);
  // Longer than the 0.1 s after which an end slows the game, so an end that was not called off
  // would show in the time scale.
  driver().Seconds(1.0f);
  EXPECT_FALSE(game->SaveStarted()) << "the called-off end saves nothing";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  MissionHooks::Current().triggerQuestTask();
  EXPECT_TRUE(game->IsGameEnded) << "kills count again";
  ASSERT_TRUE(RunUntilSaved());
  EXPECT_EQ(Stat("tot_missions_won"), 1u);
}

TEST_F(MissionEnd, ReviveIsRefusedWithTooLittleGoldAndOnceTheDefeatIsSaved) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 1));
  // Starts at -1 so that a hook that never ran cannot be mistaken for a reported shortage.
  int missing = -1;
  MissionMenuHooks::Current().showNotEnoughGold = [&](int m) { missing = m; };
  // One short of the price of 15, so the hook must report 1 missing and the defeat must stand.
  manager->CurrentPlayer->Geld = 14;
  game->FailGame();
  EXPECT_FALSE(game->Revive());
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(game->IsGameEnded);
  ASSERT_TRUE(driver().RunUntil([this] { return game->SaveStarted(); }, 10.0f));
  // Now the gold covers the price twice over, so the refusal can come only from the save having
  // started.
  manager->CurrentPlayer->Geld = 30;
  EXPECT_FALSE(game->Revive());
  EXPECT_TRUE(game->IsGameEnded);
}

TEST_F(MissionEnd, ARecordThatCannotBeStoredLeavesTheQuestOpenAndIsReported) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 1));
  // A record built without title data refuses to be written back.
  TitleData::Clear();
  // Swapped in after StartMission, so the mission begins with a proper player and only the save
  // meets a record that is not loaded.
  manager->CurrentPlayer = std::make_shared<UserInfo>();
  ASSERT_FALSE(manager->CurrentPlayer->IsLoaded());
  const std::vector<std::string> before = StoredQuestIds();
  MissionHooks::Current().triggerQuestTask();
  // Waits for the reported failure instead of RunUntilSaved, because this save must not finish.
  // With the record unwritten, the quest list has to stay as it was and its key must not be
  // queued.
  ASSERT_TRUE(driver().RunUntil([this] { return saveFailures > 0; }, 300.0f));
  EXPECT_FALSE(game->SaveFinished());
  EXPECT_EQ(StoredQuestIds(), before);
  EXPECT_FALSE(QueuedKeys().count(std::string(Keys::QUESTS)));
}

}  // namespace
}  // namespace mission_test
