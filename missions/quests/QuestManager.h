#pragma once

#include "backend/SpawnAction.h"
#include "core/save/SaveManager.h"
#include "engine/Math.h"
#include "missions/quests/BaseTask.h"
#include "missions/quests/QuestInfo.h"
#include "missions/quests/QuestType.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's open quests, kept in the save store as one compressed typed-JSON list ("quests"),
// re-read at every call; their generation in the repeating difficulty sequence
// ("last_diff_seq_id"); and the tables of titles, icons, colours and supply templates.
class QuestManager {
 public:
  QuestManager() = delete;

  // The tutorial quest's id, and the id a mission starts with when none was stored.
  static constexpr std::string_view TUTORIAL_QUEST_ID = SaveManager::DefaultValues::DEFAULT_QUEST_ID;
  static constexpr int SEQUENCE_LENGTH = 17;

  static inline const engine::Color COLOR_EASY = engine::Color::FromBytes(36, 71, 14, 135);
  static inline const engine::Color COLOR_MEDIUM = engine::Color::FromBytes(120, 82, 7, 135);
  static inline const engine::Color COLOR_HARD = engine::Color::FromBytes(223, 36, 23, 135);
  // INSANE has no colour (it is never generated).
  static const std::map<Difficulty, engine::Color>& DIFF_TO_COLORS();
  // Localised once, when first asked.
  static const std::map<QuestType, std::string>& QUEST_TO_LOCALE_TITLE();
  static const std::map<QuestType, std::string_view>& QUEST_TO_ICON();
  static constexpr std::array<Difficulty, SEQUENCE_LENGTH> DIFFICULTY_MISSION_SEQUENCE{
      Difficulty::EASY,   Difficulty::EASY, Difficulty::EASY,   Difficulty::EASY,   Difficulty::EASY,   Difficulty::MEDIUM,
      Difficulty::HARD,   Difficulty::EASY, Difficulty::MEDIUM, Difficulty::MEDIUM, Difficulty::HARD,   Difficulty::EASY,
      Difficulty::HARD,   Difficulty::EASY, Difficulty::MEDIUM, Difficulty::EASY,   Difficulty::HARD};
  static const std::map<CollectTask::ThingToCollect, std::string_view>& COLLECTABLE_PREFABS();

  // The wave generator's draw of a mission's enemies (difficulty, map scene, level factor).
  using SpawnActionSource = std::function<std::vector<SpawnAction>(Difficulty, std::string_view, int)>;
  // Without a source a quest is generated with no enemies (logged).
  static void SetSpawnActionSource(SpawnActionSource source);

  // ---- The stored list ----

  // The stored list; a new (or reset, or rebuilt) store gets the tutorial quest, stored at once.
  // A text that does not read gives an empty list and stays in the store.
  static std::vector<QuestInfo> GetAllQuests();
  static void SaveQuests(const std::vector<QuestInfo>& quests);
  // Appends and saves, unless a quest of the same id and type is there.
  static void AddQuest(const QuestInfo& quest);
  // Removes the first quest of that id (if any) and saves. Safe on a worker thread.
  static void CompleteQuest(const QuestInfo& quest);
  // Replaces the first quest of that id and saves; an unknown id is logged and nothing changes.
  static void ReplaceQuest(std::string_view id, const QuestInfo& quest);

  // ---- Generation ----

  static QuestInfo CreateNewQuestWithSequenceDiffculty(QuestType type);
  static QuestInfo CreateNewQuestWithRandomDifficulty(QuestType type);
  static QuestInfo GenerateQuest(QuestType type, Difficulty difficulty, int previousId);
  // The same on the test maps, without moving the sequence on.
  static QuestInfo GenerateTestQuest(QuestType type, Difficulty difficulty, int previousId);
  static std::vector<QuestInfo> GenerateTutorialQuests();

  // ---- The difficulty sequence: "counter;index" ----

  static int GetLastCompletedID();
  static int GetLastDiffSequenceID();
  static void IncrementLastDiffSequenceID();

  // ---- Progress ----

  // True once the stored list holds no unfinished tutorial quest (the tutorial quest, or any
  // quest of type TUTORIAL): completing the tutorial quest takes it out of the list. False while
  // there is no stored list, since the next load builds the tutorial quest.
  static bool AreTutorialQuestsFinished();
  static int GetNumberOfCompletedMissions();
  static void ResetQuestProgress();
  static void ResetCompletedQuests();
  static std::vector<QuestInfo> GetCompletedQuests();
  // How many quests of that difficulty are among the last window + 1 of the list.
  static int GetDifficultyOfPreviousQuests(const std::vector<QuestInfo>& quests, Difficulty difficulty, int window);

  // ---- The quest being started ----

  // The id stored under "curr_q_id"; the tutorial quest's id when none is stored.
  static std::string GetCurrentQuestID();
  // The open quest of that id; none when the list has no such quest.
  static std::optional<QuestInfo> GetCurrentQuest();
  // The map scene a quest on mapName loads: the scene as the level manager lists it (a map with
  // a picture). None for any other name, which no mission may load.
  static std::optional<std::string_view> GetMissionScene(std::string_view mapName);

 private:
  struct Sequence {
    int counter = 0;
    int index = 0;
  };
  static Sequence ReadSequence();
  static std::optional<std::vector<QuestInfo>> ReadStoredList(bool& hadText);
  static QuestInfo Generate(QuestType type, Difficulty difficulty, int previousId, std::string_view map);
  static std::vector<SpawnAction> DrawEnemies(Difficulty difficulty, std::string_view map, int levelFactor);
  static int LevelFactor();
};
