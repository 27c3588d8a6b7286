/*
 * Keeps the open quests in the save store and generates new ones. Each operation on the list loads
 * it whole through GetAllQuests, changes it in memory and writes it back through SaveQuests, so
 * nothing is cached between calls. Generation picks a map and difficulty, then fills in the text,
 * reward, enemies and task in Generate. A separate stored pair, a counter and an index, supplies
 * the next quest number and the place in the difficulty sequence. Enemies come from a replaceable
 * source that should be set before quests are generated.
 */
#include "missions/quests/QuestManager.h"

#include "backend/Upgrade.h"
#include "core/Helpers.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/VantorCompression.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "missions/LevelManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/quests/Plots.h"
#include "missions/quests/QuestReward.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <mutex>
#include <utility>

namespace {

using Keys = SaveManager::SaveSettings;

// Each of these scenes has an entry in Plots::SCENES_TO_PLOTS, so a test quest described by its
// scene finds a story text.
constexpr std::array<std::string_view, 4> kTestMaps{"City_1_Day", "Hospital_1", "Motel_1", "Trailer_Park_1"};

// The lock guards source, which may be set on one thread while another generates a quest.
struct SourceSlot {
  std::mutex lock;
  QuestManager::SpawnActionSource source;
};

// A function-local static is built on first use, so a source can be set even while other global
// objects are still being initialised.
SourceSlot& Source() {
  static SourceSlot slot;
  return slot;
}

// Reads a whole number with optional blanks around it: " +7 " gives 7, while "7x", an empty text
// and a number too large for int give nothing.
std::optional<int> ReadInt(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

const std::map<Difficulty, engine::Color>& QuestManager::DIFF_TO_COLORS() {
  static const std::map<Difficulty, engine::Color> table = {
      {Difficulty::EASY, COLOR_EASY},
      {Difficulty::MEDIUM, COLOR_MEDIUM},
      {Difficulty::HARD, COLOR_HARD},
      {Difficulty::TUTORIAL, COLOR_EASY},
  };
  return table;
}

// The texts are fetched on the first call and kept, so a later change of language doesn't reach
// them. BONUS and DAILY have no entry, so a lookup by arbitrary type must use find rather than at.
const std::map<QuestType, std::string>& QuestManager::QUEST_TO_LOCALE_TITLE() {
  static const std::map<QuestType, std::string> table = {
      {QuestType::KILL_AMOUNT, LocMan::Get("QUEST_TITLE_KILL_AMOUNT")},
      {QuestType::SURVIVE_TIME, LocMan::Get("QUEST_TITLE_SURVIVE_TIME")},
      {QuestType::COLLECT, LocMan::Get("QUEST_TITLE_COLLECT")},
      {QuestType::ARENA, LocMan::Get("QUEST_TITLE_ARENA")},
      {QuestType::TUTORIAL, LocMan::Get("QUEST_TITLE_TUTORIAL")},
  };
  return table;
}

// BONUS and DAILY have no icon here, so callers must allow for a missing entry.
const std::map<QuestType, std::string_view>& QuestManager::QUEST_TO_ICON() {
  static const std::map<QuestType, std::string_view> table = {
      {QuestType::KILL_AMOUNT, "54"}, {QuestType::SURVIVE_TIME, "40"}, {QuestType::COLLECT, "179"},
      {QuestType::ARENA, "151"},      {QuestType::TUTORIAL, "54"},
  };
  return table;
}

const std::map<CollectTask::ThingToCollect, std::string_view>& QuestManager::COLLECTABLE_PREFABS() {
  static const std::map<CollectTask::ThingToCollect, std::string_view> table = {
      {CollectTask::ThingToCollect::GAS_CAN, "GAS_CAN"},
      {CollectTask::ThingToCollect::AMMO_BOX, "AMMO_BOX"},
  };
  return table;
}

void QuestManager::SetSpawnActionSource(SpawnActionSource source) {
  SourceSlot& slot = Source();
  std::lock_guard lock(slot.lock);
  slot.source = std::move(source);
}

// ---- The stored list ------------------------------------------------------------------------

std::optional<std::vector<QuestInfo>> QuestManager::ReadStoredList(bool& hadText) {
  // The record types must be known to the serialiser before the list is deserialised below.
  QuestInfo::RegisterType();
  // Tells the caller why no list came back: false means nothing was stored or an upgrade is under
  // way, true means a text exists but could not be decompressed or parsed.
  hadText = false;
  if (Upgrade::IsUpgradingQuests) return std::nullopt;
  const std::optional<std::string> stored = SaveManager::GetString(Keys::QUESTS);
  if (!stored) return std::nullopt;
  hadText = true;
  const std::optional<std::string> text = VantorCompression::DecompressString(*stored);
  if (!text) return std::nullopt;
  std::string error;
  auto quests = TypedJson::Deserialize<std::vector<QuestInfo>>(*text, &error);
  if (!quests) engine::Log::Warning("GetAllQuests: the stored quests do not read: " + error);
  return quests;
}

std::vector<QuestInfo> QuestManager::GetAllQuests() {
  bool hadText = false;
  std::optional<std::vector<QuestInfo>> quests = ReadStoredList(hadText);
  if (quests) return std::move(*quests);
  // The tutorial quest is not generated here, because saving it would overwrite a stored text that
  // might still be wanted.
  if (hadText) return {};
  Helpers::DebugLog("Generating tutorial quest");
  std::vector<QuestInfo> tutorial = GenerateTutorialQuests();
  SaveQuests(tutorial);
  // While this flag is set ReadStoredList reports nothing stored, so it is cleared here; otherwise
  // the next call would discard the list and build the tutorial quest again.
  Upgrade::IsUpgradingQuests = false;
  return tutorial;
}

// Serialises, compresses and only then writes, so a failure in either of the first two steps
// leaves the previously stored list in place.
void QuestManager::SaveQuests(const std::vector<QuestInfo>& quests) {
  QuestInfo::RegisterType();
  const auto start = std::chrono::steady_clock::now();
  const std::optional<std::string> json = SaveManager::Serialize(quests);
  if (!json) return;  // logged by the serialiser; the stored list stays as it was
  const std::string compressed = VantorCompression::CompressString(*json);
  if (compressed.empty()) return;
  SaveManager::SetString(Keys::QUESTS, compressed);
  Helpers::DebugLog("Serialized and compressed quests: " + compressed);
  Helpers::DebugLogTime(start, "Save compressed quests");
}

void QuestManager::AddQuest(const QuestInfo& quest) {
  std::vector<QuestInfo> quests = GetAllQuests();
  // Both id and type must match for a quest to count as present, whereas CompleteQuest and
  // ReplaceQuest go by the id alone.
  const bool present = std::any_of(quests.begin(), quests.end(), [&](const QuestInfo& q) {
    return q.QuestID == quest.QuestID && q.QuestType == quest.QuestType;
  });
  if (present) return;
  quests.push_back(quest);
  SaveQuests(quests);
}

// Matches by id, so the state or progress of the quest passed in has no effect. The list is
// written back even when no quest matched.
void QuestManager::CompleteQuest(const QuestInfo& quest) {
  std::vector<QuestInfo> quests = GetAllQuests();
  const auto it = std::find_if(quests.begin(), quests.end(), [&](const QuestInfo& q) { return q.QuestID == quest.QuestID; });
  if (it != quests.end()) quests.erase(it);
  SaveQuests(quests);
}

void QuestManager::ReplaceQuest(std::string_view id, const QuestInfo& quest) {
  std::vector<QuestInfo> quests = GetAllQuests();
  const auto it = std::find_if(quests.begin(), quests.end(), [&](const QuestInfo& q) { return q.QuestID == id; });
  if (it == quests.end()) {
    engine::Log::Error("ReplaceQuest: quest id replace not found! id: " + std::string(id));
    return;
  }
  *it = quest;
  SaveQuests(quests);
}

// ---- Generation -----------------------------------------------------------------------------

std::vector<SpawnAction> QuestManager::DrawEnemies(Difficulty difficulty, std::string_view map, int levelFactor) {
  // The source is copied under the lock and called after it is released. A slow draw then doesn't
  // block SetSpawnActionSource, and a source that calls back into it can't deadlock.
  SpawnActionSource source;
  {
    SourceSlot& slot = Source();
    std::lock_guard lock(slot.lock);
    source = slot.source;
  }
  if (!source) {
    engine::Log::Warning("QuestManager: no wave generator; the quest on " + std::string(map) + " has no enemies");
    return {};
  }
  return source(difficulty, map, levelFactor);
}

// Uses the player's level in the main menu, and 1 anywhere else or when the hook is unset or
// returns no player.
int QuestManager::LevelFactor() {
  if (!LevelManager::IsMainMenu()) return 1;
  const auto& hook = MissionMenuHooks::Current().menuPlayer;
  const std::shared_ptr<UserInfo> player = hook ? hook() : nullptr;
  return player ? player->LVL.value() : 1;
}

// Common to normal and test quests; it doesn't touch the stored sequence. The id takes the number
// after previousId, so a previousId of 4 gives an id ending in "_5". A type without a localised
// title keeps an empty one.
QuestInfo QuestManager::Generate(QuestType type, Difficulty difficulty, int previousId, std::string_view map) {
  QuestInfo quest;
  quest.QuestType = type;
  quest.Difficulty = difficulty;
  quest.State = QuestState::IN_PROGRESS;
  quest.QuestID = std::string(QuestTypeIdName(type)) + "_" + std::to_string(previousId + 1);
  quest.MapName = std::string(map);
  quest.Description = type == QuestType::COLLECT ? Plots::GetLocalizedRandomPlotByQuestType(type)
                                                 : Plots::GetLocalizedRandomPlotByScene(map);
  const auto& titles = QUEST_TO_LOCALE_TITLE();
  if (const auto title = titles.find(type); title != titles.end()) quest.Title = title->second;
  quest.Reward = QuestReward::GetQuestRewardByDifficulty(difficulty);
  // Must come before SetTask, which takes the kill target from the size of this list.
  quest.Enemies = DrawEnemies(difficulty, map, LevelFactor());
  quest.SetTask();
  return quest;
}

QuestInfo QuestManager::GenerateQuest(QuestType type, Difficulty difficulty, int previousId) {
  const auto& maps = LevelManager::SCENES;
  const std::string_view map = maps[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(maps.size()) - 1))];
  QuestInfo quest = Generate(type, difficulty, previousId, map);
  // The sequence moves on when a quest is generated, not when it is completed. Tutorial difficulty
  // leaves it alone.
  if (difficulty != Difficulty::TUTORIAL) IncrementLastDiffSequenceID();
  return quest;
}

QuestInfo QuestManager::GenerateTestQuest(QuestType type, Difficulty difficulty, int previousId) {
  const std::string_view map =
      kTestMaps[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(kTestMaps.size()) - 1))];
  return Generate(type, difficulty, previousId, map);
}

// Both stored values are read before GenerateQuest moves them on. With "5;5" stored, entry 5 gives
// MEDIUM, the quest gets number 6, and "6;6" is stored.
QuestInfo QuestManager::CreateNewQuestWithSequenceDiffculty(QuestType type) {
  // ReadSequence keeps the index from 0 to 16, which is what makes this array access valid.
  const Difficulty difficulty = DIFFICULTY_MISSION_SEQUENCE[static_cast<std::size_t>(GetLastDiffSequenceID())];
  return GenerateQuest(type, difficulty, GetLastCompletedID());
}

// Draws one of three difficulties and draws again if the completed list already holds many of that
// kind near its end. MEDIUM is never limited, and the second draw isn't checked again. The casts
// rely on EASY, MEDIUM and HARD having the values 0, 1 and 2.
QuestInfo QuestManager::CreateNewQuestWithRandomDifficulty(QuestType type) {
  Difficulty difficulty = static_cast<Difficulty>(Helpers::RandomRange(0, 2));
  const std::vector<QuestInfo> completed = GetCompletedQuests();
  int count = 0;
  const auto tooMany = [&](int window) {
    count = GetDifficultyOfPreviousQuests(completed, difficulty, window);
    // Since the count covers window + 1 quests, EASY with a window of 5 is redrawn at 4 or more of
    // the last 6, and HARD with a window of 3 at 2 or more of the last 4.
    if (count < window - 1) return false;
    engine::Log::Warning("CreateNewQuestWithRandomDifficulty: too much " + std::string(DifficultyName(difficulty)) +
                         " difficulty quests, generating random. Number of previous quest with this diff: " +
                         std::to_string(count));
    return true;
  };
  if (difficulty == Difficulty::EASY && tooMany(5)) {
    difficulty = static_cast<Difficulty>(Helpers::RandomRange(1, 2));
  } else if (difficulty == Difficulty::HARD && tooMany(3)) {
    difficulty = static_cast<Difficulty>(Helpers::RandomRange(0, 1));
  }
  Helpers::DebugLog("Number of previous quest with " + std::string(DifficultyName(difficulty)) +
                    " diff: " + std::to_string(count));
  return GenerateQuest(type, difficulty, GetLastCompletedID());
}

// Builds the single starting quest without using or advancing the difficulty sequence, and with a
// level factor of 1. Its type is KILL_AMOUNT, so its id is what marks it as the tutorial quest.
std::vector<QuestInfo> QuestManager::GenerateTutorialQuests() {
  QuestInfo quest;
  quest.QuestType = QuestType::KILL_AMOUNT;
  quest.Difficulty = Difficulty::EASY;
  quest.State = QuestState::IN_PROGRESS;
  quest.QuestID = std::string(TUTORIAL_QUEST_ID);
  quest.MapName = std::string(LevelManager::SCENE_HOSPITAL);
  quest.Description = Plots::GetLocalizedRandomPlotByScene(LevelManager::SCENE_CITY_1);
  quest.Title = QUEST_TO_LOCALE_TITLE().at(QuestType::KILL_AMOUNT);
  quest.Reward = QuestReward::GetQuestRewardByDifficulty(Difficulty::EASY);
  quest.Enemies = DrawEnemies(Difficulty::EASY, LevelManager::SCENE_HOSPITAL, 1);
  quest.SetTask();
  std::vector<QuestInfo> quests;
  quests.push_back(std::move(quest));
  return quests;
}

// ---- The difficulty sequence ----------------------------------------------------------------

QuestManager::Sequence QuestManager::ReadSequence() {
  // A store without this key reads as "0;0", so the first quest gets number 1 and the first
  // difficulty.
  const std::string text = SaveManager::GetString(Keys::LAST_QUEST_DIFFICULTY_SEQUENCE_ID, "0;0");
  const std::string_view view(text);
  const auto split = view.find(';');
  Sequence sequence;
  if (split == std::string_view::npos) {
    engine::Log::Warning("QuestManager: the difficulty sequence \"" + text + "\" does not read; starting again");
    return sequence;
  }
  const auto counter = ReadInt(view.substr(0, split));
  const auto index = ReadInt(view.substr(split + 1));
  // One bad half rejects the whole pair: "20;17" gives 0 and 0, because 17 is past the last index,
  // 16. The counter then restarts as well, and with it the quest numbers.
  if (!counter || !index || *counter < 0 || *index < 0 || *index >= SEQUENCE_LENGTH) {
    engine::Log::Warning("QuestManager: the difficulty sequence \"" + text + "\" does not read; starting again");
    return sequence;
  }
  sequence.counter = *counter;
  sequence.index = *index;
  return sequence;
}

int QuestManager::GetLastCompletedID() { return ReadSequence().counter; }

int QuestManager::GetLastDiffSequenceID() { return ReadSequence().index; }

void QuestManager::IncrementLastDiffSequenceID() {
  Sequence sequence = ReadSequence();
  sequence.counter += 1;
  // The index wraps after the last entry while the counter keeps growing: "16;16" becomes "17;0".
  sequence.index = sequence.index < SEQUENCE_LENGTH - 1 ? sequence.index + 1 : 0;
  SaveManager::SetString(Keys::LAST_QUEST_DIFFICULTY_SEQUENCE_ID,
                         std::to_string(sequence.counter) + ";" + std::to_string(sequence.index));
}

// ---- Progress -------------------------------------------------------------------------------

bool QuestManager::AreTutorialQuestsFinished() {
  bool hadText = false;
  // Reads the store directly instead of through GetAllQuests, so asking doesn't create and save a
  // tutorial quest. A stored text that can't be read also counts as not finished, while a stored
  // empty list counts as finished.
  const std::optional<std::vector<QuestInfo>> quests = ReadStoredList(hadText);
  if (!quests) return false;
  return std::none_of(quests->begin(), quests->end(), [](const QuestInfo& q) {
    const bool tutorial = q.QuestID == TUTORIAL_QUEST_ID || q.QuestType == QuestType::TUTORIAL;
    return tutorial && q.State != QuestState::COMPLETED;
  });
}

int QuestManager::GetNumberOfCompletedMissions() {
  // On a new store this call also builds and saves the tutorial quest, so even this count can
  // write.
  const std::vector<QuestInfo> quests = GetAllQuests();
  return static_cast<int>(
      std::count_if(quests.begin(), quests.end(), [](const QuestInfo& q) { return q.State == QuestState::COMPLETED; }));
}

// Removes the open list only; the difficulty sequence and the completed list stay. The next
// GetAllQuests builds the tutorial quest again.
void QuestManager::ResetQuestProgress() {
  engine::Log::Warning("All quest progress reset!");
  SaveManager::DeleteKey(Keys::QUESTS);
}

void QuestManager::ResetCompletedQuests() {
  engine::Log::Warning("All quest progress reset!");
  SaveManager::DeleteKey(Keys::COMPLETED_QUESTS);
}

// Unlike the open list, this one is deserialised without a decompression step. A missing or
// unreadable text gives an empty list, which leaves CreateNewQuestWithRandomDifficulty with no
// history to limit its draw.
std::vector<QuestInfo> QuestManager::GetCompletedQuests() {
  QuestInfo::RegisterType();
  const std::optional<std::string> text = SaveManager::GetString(Keys::COMPLETED_QUESTS);
  if (!text) return {};
  auto quests = SaveManager::Deserialize<std::vector<QuestInfo>>(*text);
  return quests ? std::move(*quests) : std::vector<QuestInfo>{};
}

int QuestManager::GetDifficultyOfPreviousQuests(const std::vector<QuestInfo>& quests, Difficulty difficulty, int window) {
  const int count = static_cast<int>(quests.size());
  int found = 0;
  // Walks back from the end of the list. With 10 quests and a window of 3 it visits indices 9 to
  // 6, four quests; a shorter list simply stops at 0, and an empty one gives 0.
  for (int i = count - 1; i >= 0 && i >= count - 1 - window; --i)
    if (quests[static_cast<std::size_t>(i)].Difficulty == difficulty) ++found;
  return found;
}

// ---- The quest being started ----------------------------------------------------------------

std::string QuestManager::GetCurrentQuestID() {
  return SaveManager::GetString(Keys::CURRENT_QUEST_ID, SaveManager::DefaultValues::DEFAULT_QUEST_ID);
}

// On a new store the default id matches the tutorial quest that GetAllQuests builds, so that quest
// is found. The result is taken out of a freshly loaded list, so changes to it reach the store
// only through ReplaceQuest or SaveQuests.
std::optional<QuestInfo> QuestManager::GetCurrentQuest() {
  const std::string id = GetCurrentQuestID();
  std::vector<QuestInfo> quests = GetAllQuests();
  const auto it = std::find_if(quests.begin(), quests.end(), [&](const QuestInfo& q) { return q.QuestID == id; });
  if (it == quests.end()) return std::nullopt;
  return std::move(*it);
}

// The name must match exactly. The view returned comes from the level manager's table, not from
// mapName, so it doesn't depend on how long the caller's string lives.
std::optional<std::string_view> QuestManager::GetMissionScene(std::string_view mapName) {
  for (const auto& [scene, picture] : LevelManager::ICON_NAMES)
    if (scene == mapName) return scene;
  return std::nullopt;
}
