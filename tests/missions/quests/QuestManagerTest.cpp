/*
 * Exercises quest generation, the stored quest list, and the rewards and stories that quests are
 * given. Generated quests take their difficulty and number from one saved progress key, go into a
 * compressed list in the save store, and are read back through GetAllQuests, which builds and
 * stores the tutorial quest when nothing is there yet. Many tests therefore call GetAllQuests
 * first, so that the tutorial quest is already in the list when they count. Further cases feed in
 * damaged or unknown text and check that it is refused and left in place.
 */
#include "tests/missions/quests/QuestFixture.h"

#include "content/TitleDataBuilder.h"
#include "core/player/UserInfo.h"
#include "core/save/VantorCompression.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "missions/LevelManager.h"
#include "missions/MissionMenuHooks.h"
#include "engine/Log.h"
#include "missions/quests/Plots.h"
#include "missions/quests/QuestReward.h"

#include <algorithm>
#include <set>
#include <thread>
#include <typeinfo>

namespace {

using Keys = SaveManager::SaveSettings;

class QuestManagerTest : public QuestFixture {
 protected:
  engine::LogCapture logs;
};

// ---- The difficulty sequence ----

struct SequenceCase {
  // The text holds two numbers: the number of the last quest generated and the position of the
  // next one in the difficulty sequence.
  const char* stored;  // "last_diff_seq_id" before; nullptr for none
  int generated;
  std::vector<Difficulty> difficulties;  // of the quests generated, in order
  // Left empty where the ids are not checked.
  std::vector<std::string> ids;
  const char* after;
};

TEST_F(QuestManagerTest, QuestsFollowTheDifficultySequenceAndNumberTheirIds) {
  using D = Difficulty;
  // "40;4" shows both halves at work: the quests are numbered 41 and 42, while positions 4 and 5
  // of the sequence give EASY and MEDIUM and leave 6. From "16;16" the last position gives HARD,
  // and the position then wraps to 0 while the number goes on to 17.
  const SequenceCase cases[] = {
      {nullptr, 3, {D::EASY, D::EASY, D::EASY}, {"kill_amount_1", "survive_time_2", "collect_3"}, "3;3"},
      {"0;0", 7, {D::EASY, D::EASY, D::EASY, D::EASY, D::EASY, D::MEDIUM, D::HARD}, {}, "7;7"},
      {"16;16", 1, {D::HARD}, {"kill_amount_17"}, "17;0"},
      {"40;4", 2, {D::EASY, D::MEDIUM}, {"kill_amount_41", "survive_time_42"}, "42;6"},
      // A damaged key starts the sequence again rather than reading past its end.
      {"3;99", 1, {D::EASY}, {"kill_amount_1"}, "1;1"},
      {"3;-1", 1, {D::EASY}, {"kill_amount_1"}, "1;1"},
      {"garbage", 1, {D::EASY}, {"kill_amount_1"}, "1;1"},
  };
  const QuestType kinds[] = {QuestType::KILL_AMOUNT, QuestType::SURVIVE_TIME, QuestType::COLLECT};
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    SaveManager::InitCloud(std::nullopt);
    if (c.stored) SaveManager::SetString(Keys::LAST_QUEST_DIFFICULTY_SEQUENCE_ID, c.stored);
    for (int i = 0; i < c.generated; ++i) {
      // The kinds take turns but share one counter, so the third quest is collect_3 and not
      // collect_1.
      const QuestInfo quest = QuestManager::CreateNewQuestWithSequenceDiffculty(kinds[i % 3]);
      EXPECT_EQ(quest.Difficulty, c.difficulties[static_cast<std::size_t>(i)]) << "quest " << i + 1;
      if (!c.ids.empty()) {
        EXPECT_EQ(quest.QuestID, c.ids[static_cast<std::size_t>(i)]);
      }
      EXPECT_EQ(quest.State, QuestState::IN_PROGRESS);
    }
    EXPECT_EQ(SaveManager::GetString(Keys::LAST_QUEST_DIFFICULTY_SEQUENCE_ID, ""), c.after);
  }
}

TEST_F(QuestManagerTest, TheSequenceRepeatsEverySeventeenQuestsAndTutorialQuestsDoNotMoveIt) {
  std::vector<Difficulty> seen;
  // 34 quests are two full rounds of 17, so each difficulty can be compared with its twin 17
  // places later.
  for (int i = 0; i < 34; ++i) seen.push_back(QuestManager::CreateNewQuestWithSequenceDiffculty(QuestType::COLLECT).Difficulty);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(seen[static_cast<std::size_t>(i)], QuestManager::DIFFICULTY_MISSION_SEQUENCE[static_cast<std::size_t>(i)]);
    EXPECT_EQ(seen[static_cast<std::size_t>(i + 17)], seen[static_cast<std::size_t>(i)]);
  }
  // No quest was completed here: the value is the number of the last quest generated. It keeps
  // growing while the position returns to 0.
  EXPECT_EQ(QuestManager::GetLastCompletedID(), 34);
  EXPECT_EQ(QuestManager::GetLastDiffSequenceID(), 0);

  // A caller that names the difficulty and number itself goes past the sequence, so the saved key
  // must still read "34;0" after these three calls.
  QuestManager::GenerateQuest(QuestType::KILL_AMOUNT, Difficulty::TUTORIAL, 5);
  QuestManager::GenerateTestQuest(QuestType::KILL_AMOUNT, Difficulty::EASY, 5);
  QuestManager::GetAllQuests();  // builds the tutorial quest
  EXPECT_EQ(SaveManager::GetString(Keys::LAST_QUEST_DIFFICULTY_SEQUENCE_ID, ""), "34;0");
}

TEST_F(QuestManagerTest, AGeneratedQuestCarriesItsMapStoryRewardEnemiesAndTask) {
  const std::set<std::string> maps{"Hospital_1", "Hangars_1", "Motel_1", "Trailer_Park_1"};
  std::set<std::string> mapsSeen;
  // Forty draws are enough to meet all four maps, and the fixed seed keeps the result the same on
  // each run.
  for (int i = 0; i < 40; ++i) {
    const QuestInfo quest = QuestManager::GenerateQuest(QuestType::KILL_AMOUNT, Difficulty::MEDIUM, i);
    EXPECT_TRUE(maps.count(quest.MapName)) << quest.MapName;
    mapsSeen.insert(quest.MapName);
    EXPECT_EQ(quest.Title, "Extermination");
    EXPECT_FALSE(quest.Description.empty());
    EXPECT_EQ(quest.Enemies.size(), 4u);
    // Each generated quest adds one entry to draws, so the last entry belongs to this quest.
    // Drawing for a different map could bring in enemies that are excluded from the one being
    // played.
    ASSERT_EQ(draws.back().map, quest.MapName) << "the enemies are drawn for the quest's own map";
    EXPECT_EQ(draws.back().difficulty, Difficulty::MEDIUM);
    EXPECT_EQ(draws.back().levelFactor, 1) << "outside the main menu the level factor is 1";
    const auto* task = dynamic_cast<const KillAmountTask*>(quest.GetTask());
    ASSERT_NE(task, nullptr);
    // Follows enemiesPerQuest, which is 4 in the fixture.
    EXPECT_EQ(task->ToKill, 4) << "one kill per drawn enemy entry";
    EXPECT_EQ(task->Killed, 0);
  }
  EXPECT_EQ(mapsSeen, maps) << "every map is drawn";
}

TEST_F(QuestManagerTest, EachKindGetsItsTask) {
  // Sets gather the distinct values over 60 rounds, so the checks below prove both that each
  // allowed value turns up and that no other does.
  std::set<int> survive, collectAmounts, collectThings;
  for (int i = 0; i < 60; ++i) {
    const QuestInfo s = QuestManager::GenerateTestQuest(QuestType::SURVIVE_TIME, Difficulty::EASY, i);
    const auto* st = dynamic_cast<const SurviveTimeTask*>(s.GetTask());
    ASSERT_NE(st, nullptr);
    survive.insert(st->SurviveTimeSeconds);
    const QuestInfo c = QuestManager::GenerateTestQuest(QuestType::COLLECT, Difficulty::EASY, i);
    const auto* ct = dynamic_cast<const CollectTask*>(c.GetTask());
    ASSERT_NE(ct, nullptr);
    collectAmounts.insert(ct->Amount);
    collectThings.insert(static_cast<int>(ct->ToCollect));
    EXPECT_EQ(ct->Collected, 0);
  }
  EXPECT_EQ(survive, (std::set<int>{120, 180}));
  EXPECT_EQ(collectAmounts, (std::set<int>{3, 4, 5}));
  EXPECT_EQ(collectThings, (std::set<int>{0, 1}));

  const QuestInfo arena = QuestManager::GenerateTestQuest(QuestType::ARENA, Difficulty::EASY, 0);
  const auto* at = dynamic_cast<const ArenaTask*>(arena.GetTask());
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->MaxWaves, 20);
  EXPECT_EQ(at->CurrentWave, 1);
  // A bonus quest has no task at all, so code that handles quests of any kind must check GetTask
  // for null.
  EXPECT_EQ(QuestManager::GenerateTestQuest(QuestType::BONUS, Difficulty::EASY, 0).GetTask(), nullptr);
}

TEST_F(QuestManagerTest, ACopiedQuestCountsOnItsOwnTask) {
  const QuestInfo stored = QuestManager::GenerateQuest(QuestType::KILL_AMOUNT, Difficulty::EASY, 0);
  QuestInfo mission = stored;
  // Copying a quest must copy its task as well. With a shared task, progress made in a mission
  // would show up in the stored quest, and Killed would read 1 in both.
  dynamic_cast<KillAmountTask&>(*mission.Task).IncreaseKilledAmount();
  EXPECT_EQ(dynamic_cast<const KillAmountTask&>(*mission.GetTask()).Killed, 1);
  EXPECT_EQ(dynamic_cast<const KillAmountTask&>(*stored.GetTask()).Killed, 0);
}

// ---- The stored list ----

TEST_F(QuestManagerTest, ANewPlayerGetsExactlyTheTutorialQuestStoredCompressed) {
  // Asked before anything is stored: an empty store counts as an unfinished tutorial.
  EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished());
  const std::vector<QuestInfo> quests = QuestManager::GetAllQuests();
  ASSERT_EQ(quests.size(), 1u);
  const QuestInfo& tutorial = quests[0];
  // The number -1 keeps this id apart from sequence quests, which start at 1.
  EXPECT_EQ(tutorial.QuestID, "kill_amount_-1");
  EXPECT_EQ(tutorial.QuestType, QuestType::KILL_AMOUNT);
  EXPECT_EQ(tutorial.Difficulty, Difficulty::EASY);
  EXPECT_EQ(tutorial.State, QuestState::IN_PROGRESS);
  EXPECT_EQ(tutorial.MapName, "Hospital_1");
  EXPECT_EQ(tutorial.Title, "Extermination");
  EXPECT_EQ(draws.at(0).map, "Hospital_1");
  EXPECT_EQ(draws.at(0).levelFactor, 1);
  // The story is drawn at random from these three, so the test accepts any one of them.
  const std::vector<std::string> cityStories{LocMan::Get("PLOT_PROTECT_FOOD"), LocMan::Get("PLOT_CITY_DEFEND_ALL_SIDES"),
                                             LocMan::Get("PLOT_CITY_CLEAR")};
  EXPECT_NE(std::find(cityStories.begin(), cityStories.end(), tutorial.Description), cityStories.end());

  const std::string stored = StoredQuests();
  ASSERT_FALSE(stored.empty()) << "the tutorial list is stored at once";
  const auto json = VantorCompression::DecompressString(stored);
  ASSERT_TRUE(json) << "stored compressed";
  EXPECT_NE(json->find("\"$type\":\"QuestInfo, Ashfang\""), std::string::npos) << *json;
  EXPECT_NE(json->find("\"$type\":\"KillAmountTask, Ashfang\""), std::string::npos);
  EXPECT_EQ(QuestManager::GetAllQuests().size(), 1u) << "read back, not generated again";
  // Still a single draw: the second read took the quest from the store. Generating it again would
  // add another entry.
  EXPECT_EQ(draws.size(), 1u);
}

TEST_F(QuestManagerTest, QuestsOfEveryKindReadBackAsTheyWereStored) {
  std::vector<QuestInfo> quests;
  for (const QuestType type : {QuestType::KILL_AMOUNT, QuestType::SURVIVE_TIME, QuestType::COLLECT, QuestType::ARENA})
    quests.push_back(QuestManager::GenerateQuest(type, Difficulty::HARD, static_cast<int>(quests.size())));
  // Set on one entry only, to check that the optional list survives storing and is not spread to
  // the others.
  quests[0].Enemies[1].ExcludedScenes = std::vector<std::string>{"Motel_1"};
  QuestManager::SaveQuests(quests);

  const std::vector<QuestInfo> back = QuestManager::GetAllQuests();
  ASSERT_EQ(back.size(), quests.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(quests[i].QuestID);
    EXPECT_EQ(back[i].QuestID, quests[i].QuestID);
    EXPECT_EQ(back[i].QuestType, quests[i].QuestType);
    EXPECT_EQ(back[i].Difficulty, Difficulty::HARD);
    EXPECT_EQ(back[i].MapName, quests[i].MapName);
    EXPECT_EQ(back[i].Description, quests[i].Description);
    EXPECT_EQ(back[i].Reward.XP, quests[i].Reward.XP);
    EXPECT_EQ(back[i].Reward.Cash, quests[i].Reward.Cash);
    ASSERT_EQ(back[i].Enemies.size(), 4u);
    EXPECT_EQ(back[i].Enemies[0].Type, ZombieType::DOCTOR);
    EXPECT_EQ(back[i].Enemies[0].MoveSpeed, 1.5f);
    ASSERT_NE(back[i].GetTask(), nullptr);
    // Bound to base references first, because typeid gives the actual task class only for a
    // polymorphic object, not for a pointer.
    const BaseTask& readTask = *back[i].GetTask();
    const BaseTask& storedTask = *quests[i].GetTask();
    EXPECT_EQ(typeid(readTask), typeid(storedTask));
  }
  EXPECT_EQ(back[0].Enemies[1].ExcludedScenes, quests[0].Enemies[1].ExcludedScenes);
  // Index 1 is the survive quest and index 2 the collect quest, after the order of the kinds in
  // the loop above.
  EXPECT_EQ(dynamic_cast<const SurviveTimeTask&>(*back[1].GetTask()).SurviveTimeSeconds,
            dynamic_cast<const SurviveTimeTask&>(*quests[1].GetTask()).SurviveTimeSeconds);
  EXPECT_EQ(dynamic_cast<const CollectTask&>(*back[2].GetTask()).Amount,
            dynamic_cast<const CollectTask&>(*quests[2].GetTask()).Amount);
}

TEST_F(QuestManagerTest, AddingKeepsOneQuestPerIdAndKind) {
  QuestManager::GetAllQuests();
  QuestInfo quest = QuestManager::GenerateQuest(QuestType::COLLECT, Difficulty::EASY, 0);
  QuestManager::AddQuest(quest);
  ASSERT_EQ(QuestManager::GetAllQuests().size(), 2u);

  const std::string before = StoredQuests();
  // Empties the list of changed keys, so that a key found afterwards can only come from the second
  // AddQuest.
  while (SaveManager::TakeModifiedKey()) {
  }
  QuestManager::AddQuest(quest);
  EXPECT_EQ(StoredQuests(), before);
  EXPECT_FALSE(SaveManager::HasModifiedKeys()) << "an equal quest is not saved";

  // Only the kind changes while the id stays, which shows that both together decide whether a
  // quest is already in the list.
  quest.QuestType = QuestType::SURVIVE_TIME;
  QuestManager::AddQuest(quest);
  EXPECT_EQ(QuestManager::GetAllQuests().size(), 3u) << "the same id with another kind is added";
}

TEST_F(QuestManagerTest, CompletingTakesTheQuestOutAndReplacingNeedsAKnownId) {
  // Puts the tutorial quest at index 0, so the quest added next sits at index 1.
  QuestManager::GetAllQuests();
  const QuestInfo kill = QuestManager::GenerateQuest(QuestType::KILL_AMOUNT, Difficulty::EASY, 0);
  QuestManager::AddQuest(kill);

  QuestInfo unknown = kill;
  unknown.QuestID = "kill_amount_99";
  QuestManager::CompleteQuest(unknown);
  EXPECT_EQ(QuestManager::GetAllQuests().size(), 2u) << "an unknown quest leaves the list as it is";

  // Replacing never adds: an id that is not in the list is logged as an error and the list stays
  // at two.
  QuestManager::ReplaceQuest("nope", kill);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "ReplaceQuest: quest id replace not found! id: nope"));
  EXPECT_EQ(QuestManager::GetAllQuests().size(), 2u);

  QuestInfo renamed = kill;
  renamed.Title = "Renamed";
  QuestManager::ReplaceQuest(kill.QuestID, renamed);
  // The replacement takes the old quest's place in the list instead of moving elsewhere.
  EXPECT_EQ(QuestManager::GetAllQuests()[1].Title, "Renamed");

  // The stored quest is titled "Renamed" by now while this copy still has the old title, so the
  // match does not depend on the title.
  QuestManager::CompleteQuest(kill);
  const auto left = QuestManager::GetAllQuests();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].QuestID, "kill_amount_-1");
}

TEST_F(QuestManagerTest, CompletingOnAWorkerThreadKeepsTheList) {
  QuestManager::GetAllQuests();
  const QuestInfo kill = QuestManager::GenerateQuest(QuestType::KILL_AMOUNT, Difficulty::EASY, 0);
  QuestManager::AddQuest(kill);
  std::thread worker([&] { QuestManager::CompleteQuest(kill); });
  // The worker has finished before the list is read. The test covers completing away from the main
  // thread, not two threads using the list at once.
  worker.join();
  ASSERT_EQ(QuestManager::GetAllQuests().size(), 1u);
}

TEST_F(QuestManagerTest, TheTutorialFinishesWhenItsQuestIsCompletedAndStartsAgainAfterAReset) {
  const QuestInfo tutorial = QuestManager::GetAllQuests().at(0);
  // This second quest stays open to the end of the first part, to show that only the tutorial
  // quest decides whether the tutorial is finished.
  QuestManager::AddQuest(QuestManager::CreateNewQuestWithSequenceDiffculty(QuestType::KILL_AMOUNT));
  EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished()) << "its quest is still open";

  QuestManager::CompleteQuest(tutorial);
  EXPECT_TRUE(QuestManager::AreTutorialQuestsFinished());

  QuestManager::ResetQuestProgress();
  QuestManager::ResetCompletedQuests();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "All quest progress reset!"));
  EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished()) << "nothing stored: the tutorial comes back";
  const auto rebuilt = QuestManager::GetAllQuests();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].QuestID, "kill_amount_-1");
  // Reading the list stored the tutorial quest again, so the answer now comes from an open quest
  // and no longer from an empty store.
  EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished());

  // Quests of the tutorial kind count too, finished only once completed.
  QuestInfo second = QuestManager::GenerateTestQuest(QuestType::TUTORIAL, Difficulty::TUTORIAL, 0);
  second.SetState(QuestState::COMPLETED);
  QuestManager::SaveQuests({second});
  EXPECT_TRUE(QuestManager::AreTutorialQuestsFinished());
  second.SetState(QuestState::IN_PROGRESS);
  QuestManager::SaveQuests({second});
  EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished());
}

TEST_F(QuestManagerTest, ADataUpgradeRebuildsTheListOnce) {
  QuestManager::SaveQuests({QuestManager::GenerateQuest(QuestType::COLLECT, Difficulty::EASY, 0)});
  // While this flag is up the stored list counts as out of date: the next GetAllQuests drops the
  // collect quest, builds the tutorial list and lowers the flag. If the flag stayed up, each read
  // would throw away the player's quests again.
  Upgrade::IsUpgradingQuests = true;
  EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished());
  const auto rebuilt = QuestManager::GetAllQuests();
  ASSERT_EQ(rebuilt.size(), 1u);
  EXPECT_EQ(rebuilt[0].QuestID, "kill_amount_-1");
  EXPECT_FALSE(Upgrade::IsUpgradingQuests);
  EXPECT_EQ(QuestManager::GetAllQuests().size(), 1u);
}

TEST_F(QuestManagerTest, TheQuestBeingStartedDefaultsToTheTutorialQuest) {
  // With no current id stored, the tutorial quest's id is the default, and GetCurrentQuest must
  // find a quest for it even though the list has not been read yet.
  EXPECT_EQ(QuestManager::GetCurrentQuestID(), "kill_amount_-1");
  const auto first = QuestManager::GetCurrentQuest();
  ASSERT_TRUE(first) << "a new player's first mission finds its quest";
  EXPECT_EQ(first->QuestID, "kill_amount_-1");

  const QuestInfo collect = QuestManager::GenerateQuest(QuestType::COLLECT, Difficulty::EASY, 0);
  QuestManager::AddQuest(collect);
  SaveManager::SetString(Keys::CURRENT_QUEST_ID, collect.QuestID);
  ASSERT_TRUE(QuestManager::GetCurrentQuest());
  EXPECT_EQ(QuestManager::GetCurrentQuest()->QuestType, QuestType::COLLECT);
  // An id that is stored but not in the list gives no quest; the tutorial default applies only
  // when no id is set.
  SaveManager::SetString(Keys::CURRENT_QUEST_ID, "main_3");
  EXPECT_FALSE(QuestManager::GetCurrentQuest());
}

// ---- Refused input ----

TEST_F(QuestManagerTest, AStoredListNamingAnUnknownTypeIsRefusedAndKept) {
  // The quest itself is well formed, but its task names a type that is not one of the quest tasks.
  // The reader must refuse the whole list instead of skipping the entry.
  const std::string foreign =
      "{\"$type\":\"List[[QuestInfo, Ashfang]]\",\"$values\":[{\"$type\":\"QuestInfo, Ashfang\",\"QuestID\":\"kill_amount_1\","
      "\"Task\":{\"$type\":\"System.Diagnostics.Process, System\",\"StartInfo\":{\"FileName\":\"sh\"}}}]}";
  const std::string stored = VantorCompression::CompressString(foreign);
  // Three ways to fail at different depths: an unknown type name, a quest kind number out of
  // range, and text that cannot even be decoded.
  const std::string texts[] = {
      stored,
      VantorCompression::CompressString(
          "{\"$type\":\"List[[QuestInfo, Ashfang]]\",\"$values\":[{\"$type\":\"QuestInfo, Ashfang\",\"QuestType\":42}]}"),
      "not base64 at all",
  };
  for (const std::string& text : texts) {
    SaveManager::SetString(Keys::QUESTS, text);
    EXPECT_TRUE(QuestManager::GetAllQuests().empty());
    // A list that cannot be read must not be replaced by a new tutorial list, or the player's
    // stored quests would be lost for good.
    EXPECT_EQ(StoredQuests(), text) << "left in the store";
    EXPECT_FALSE(QuestManager::AreTutorialQuestsFinished());
  }
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "System.Diagnostics.Process"));
  // Building a tutorial quest would have drawn enemies, so an empty record proves that none was
  // built.
  EXPECT_TRUE(draws.empty()) << "nothing was generated over the stored text";
}

TEST_F(QuestManagerTest, OnlyListedMapScenesCanBeLoaded) {
  for (const char* map : {"Hospital_1", "Hangars_1", "Motel_1", "Trailer_Park_1", "Tutorial", "Tutorial_2"})
    EXPECT_EQ(QuestManager::GetMissionScene(map), std::optional<std::string_view>(map));
  // Names must match exactly: other scenes, a different case, a trailing space, a path in front
  // and an empty name are all turned down.
  for (const char* map : {"City_1_Day", "MainMenu", "LoadMainScene", "hospital_1", "", "../Hospital_1", "Hospital_1 "})
    EXPECT_FALSE(QuestManager::GetMissionScene(map)) << map;
}

TEST_F(QuestManagerTest, QuestNumbersReadOnlyWholeNumbers) {
  // -1 means that the id has no quest number. kill_amount_7 gives -1 as well although it ends in a
  // digit, so generated ids of that form are not numbered quests here.
  const std::pair<const char*, int> cases[] = {{"main_3", 3}, {"tutorial_0", 0}, {"kill_amount_7", -1}, {"main", -1}, {"main_x", -1}};
  for (const auto& [id, number] : cases) {
    QuestInfo quest;
    quest.SetQuestID(id);
    EXPECT_EQ(quest.GetQuestNumber(), number) << id;
  }
}

// ---- Rewards and stories ----

TEST_F(QuestManagerTest, RewardsAreDrawnBetweenTheTitleDataBounds) {
  // The zeros are never read, since the lower table takes the first pair and the upper table the
  // last. Equal XP bounds leave 100 as the only possible value.
  SetRewardTables(Bounds{100, 200, 0, 0}, Bounds{0, 0, 100, 300});
  std::set<int> cash;
  for (int i = 0; i < 200; ++i) {
    const Reward reward = QuestReward::GetQuestRewardByDifficulty(Difficulty::EASY);
    EXPECT_EQ(reward.XP, 100);
    EXPECT_GE(reward.Cash, 200);
    EXPECT_LE(reward.Cash, 300);
    EXPECT_EQ(reward.Gold, 0) << "quest rewards pay no gold";
    cash.insert(reward.Cash);
  }
  // A range of three values is narrow enough for 60 draws to meet each of them, which shows that
  // 200 and 202 are both included.
  SetRewardTables(Bounds{100, 200, 0, 0}, Bounds{0, 0, 100, 202});
  cash.clear();
  for (int i = 0; i < 60; ++i) cash.insert(QuestReward::GetQuestRewardByDifficulty(Difficulty::MEDIUM).Cash);
  EXPECT_EQ(cash, (std::set<int>{200, 201, 202})) << "both bounds are drawn";
}

TEST_F(QuestManagerTest, AMissingOrForeignRewardTableGivesTheFixedReward) {
  const std::string foreign =
      "{\"$type\":\"Dictionary[[String],[System.Object, mscorlib]]\",\"HARD\":{\"$type\":\"System.Object, mscorlib\"}}";
  // The null entry leaves the lower table out altogether. The upper table is valid in each round,
  // so one unusable table is enough to bring the fixed reward of 850 XP and 5000 cash.
  const char* texts[] = {nullptr, "{}", "not json", foreign.c_str()};
  for (const char* text : texts) {
    TitleData::Clear();
    if (text) TitleData::Set("quest_rewards_lower", text);
    TitleData::Set("quest_rewards_upper", Table(1, 1));
    const Reward reward = QuestReward::GetQuestRewardByDifficulty(Difficulty::HARD);
    EXPECT_EQ(reward.XP, 850) << (text ? text : "(none)");
    EXPECT_EQ(reward.Cash, 5000);
    EXPECT_EQ(reward.Gold, 0);
  }
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "quest_rewards_lower"));
}

TEST_F(QuestManagerTest, StoriesComeFromTheMapOrForSupplyRunsFromTheKind) {
  const std::string collect = LocMan::Get("PLOT_COLLECT_SUPPLIES");
  const std::string hospital = LocMan::Get("PLOT_HOSPITAL");
  const std::string defend = LocMan::Get("PLOT_CITY_DEFEND_ALL_SIDES");
  std::set<std::string> hospitalStories;
  for (int i = 0; i < 60; ++i) {
    const QuestInfo kill = QuestManager::GenerateQuest(QuestType::SURVIVE_TIME, Difficulty::EASY, i);
    if (kill.MapName == "Hospital_1") {
      // The hospital map has two stories and the other maps one. Supply quests ignore the map and
      // always get the supply story, as checked after the branch.
      EXPECT_TRUE(kill.Description == collect || kill.Description == hospital) << kill.Description;
      hospitalStories.insert(kill.Description);
    } else {
      EXPECT_EQ(kill.Description, defend) << kill.MapName;
    }
    EXPECT_EQ(QuestManager::GenerateQuest(QuestType::COLLECT, Difficulty::EASY, i).Description, collect);
  }
  // Both hospital stories have to turn up over the 60 rounds, otherwise a fixed choice would pass
  // the check inside the loop.
  EXPECT_EQ(hospitalStories.size(), 2u);
  // A scene without stories gives empty text and no error.
  EXPECT_EQ(Plots::GetLocalizedRandomPlotByScene("Bunker_1"), "");
  EXPECT_EQ(Plots::GetAllPlots().size(), 7u);
}

}  // namespace

namespace {

TEST_F(QuestManagerTest, ThePackagedRewardTablesGiveEveryGeneratedDifficultyAReward) {
  std::string error;
  const auto title = TitleDataBuilder::Assemble(TitleDataBuilder::DefaultFolder(), error);
  ASSERT_TRUE(title) << error;
  // Removes the fixture's own tables, so the rewards below come from the packaged data alone.
  TitleData::Clear();
  for (const char* key : {"quest_rewards_lower", "quest_rewards_upper"}) TitleData::Set(key, title->at(key));
  for (const Difficulty d : {Difficulty::EASY, Difficulty::MEDIUM, Difficulty::HARD}) {
    const Reward reward = QuestReward::GetQuestRewardByDifficulty(d);
    EXPECT_GT(reward.XP, 0) << DifficultyName(d);
    EXPECT_GT(reward.Cash, 0);
  }
  // The amounts alone prove little, because the fixed fallback reward is above zero too. The
  // missing warning shows that the tables were really used.
  EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "GetQuestRewardByDifficulty")) << "both tables read";
}

TEST_F(QuestManagerTest, InTheMainMenuEnemiesScaleWithThePlayersLevel) {
  // An empty scene under the main menu's name is enough, since the level factor depends on which
  // scene is loaded.
  engine::SceneManager::RegisterScene(std::string(LevelManager::SCENE_MAINMENU), [](engine::Scene&) {});
  engine::TestDriver driver;
  ASSERT_TRUE(driver.LoadScene(LevelManager::SCENE_MAINMENU));
  TitleData::Set("cash", "8000");
  TitleData::Set("gold", "100");
  TitleData::Set("health", "300");
  auto player = std::make_shared<UserInfo>();
  player->LVL = 7;
  // The hook holds its own share of the player record, so the record lives as long as the hook
  // does.
  MissionMenuHooks::Current().menuPlayer = [player] { return player; };
  QuestManager::CreateNewQuestWithSequenceDiffculty(QuestType::KILL_AMOUNT);
  EXPECT_EQ(draws.back().levelFactor, 7);
  // The hooks are global, so clearing this one also keeps the player record from reaching later
  // tests. With no record to ask, the factor falls from 7 back to 1.
  MissionMenuHooks::Current().menuPlayer = nullptr;
  QuestManager::CreateNewQuestWithSequenceDiffculty(QuestType::KILL_AMOUNT);
  EXPECT_EQ(draws.back().levelFactor, 1) << "no player record: level 1";
}

}  // namespace
