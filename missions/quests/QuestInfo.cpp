/*
 * Builds, copies and stores quests. A quest starts with no task; SetTask creates one from the
 * quest's type and, for kill quests, from the enemies already drawn. Copies clone the task, so two
 * quests never share a counter. RegisterType must have run before a quest is written to or read
 * from typed JSON, and its reader refuses quests whose type, difficulty or state is out of range.
 */
#include "missions/quests/QuestInfo.h"

#include "core/Helpers.h"
#include "core/save/TypedJson.h"
#include "engine/Log.h"

#include <charconv>
#include <mutex>
#include <string>
#include <utility>

namespace {

constexpr std::string_view kUntitled = "MISSION ";

}  // namespace

// Task stays null until SetTask is called. The members Reward, QuestType and Difficulty hide the
// types of the same names inside the class, hence the leading "::" on the types.
QuestInfo::QuestInfo(std::string id, ::QuestType type, ::Difficulty difficulty, std::string spawnCollectionId,
                     ::Reward reward, std::string title, std::string description, std::string mapName)
    : QuestID(std::move(id)),
      Reward(std::move(reward)),
      QuestType(type),
      Difficulty(difficulty),
      State(QuestState::INACTIVE),
      Title(title.empty() ? std::string(kUntitled) : std::move(title)),
      Description(std::move(description)),
      MapName(std::move(mapName)),
      SpawnCollectionID(std::move(spawnCollectionId)) {}

QuestInfo::QuestInfo(std::string id, ::QuestType type, ::Difficulty difficulty, std::string spawnCollectionId,
                     ::Reward reward, std::string description, std::string mapName)
    : QuestInfo(std::move(id), type, difficulty, std::move(spawnCollectionId), std::move(reward), std::string(kUntitled),
                std::move(description), std::move(mapName)) {}

// Written by hand because the unique_ptr in Task can't be copied. A member added to the class must
// be added here too, or copies silently get its default value.
QuestInfo::QuestInfo(const QuestInfo& other)
    : QuestID(other.QuestID),
      Task(other.Task ? other.Task->Clone() : nullptr),
      Reward(other.Reward),
      Enemies(other.Enemies),
      QuestType(other.QuestType),
      Difficulty(other.Difficulty),
      State(other.State),
      Title(other.Title),
      Description(other.Description),
      MapName(other.MapName),
      SpawnCollectionID(other.SpawnCollectionID),
      RecommendedWeaponID(other.RecommendedWeaponID),
      RequiredWeaponID(other.RequiredWeaponID),
      IsWeaponRequired(other.IsWeaponRequired) {}

QuestInfo& QuestInfo::operator=(const QuestInfo& other) {
  // The copy is made first and then moved in, so an exception while copying leaves this quest
  // unchanged. The temporary selects the move assignment; without that overload this line would
  // call itself forever.
  if (this != &other) *this = QuestInfo(other);
  return *this;
}

// Replaces any earlier task, and its progress with it, for the kinds that build one.
void QuestInfo::SetTask() {
  switch (QuestType) {
    case ::QuestType::KILL_AMOUNT:
    case ::QuestType::TUTORIAL:
      // The target is the number of enemies at this moment, so Enemies must be filled before this
      // call: with 12 enemies ToKill is 12, and with none it is 0.
      Task = std::make_unique<KillAmountTask>(static_cast<int>(Enemies.size()));
      break;
    case ::QuestType::SURVIVE_TIME: {
      auto task = std::make_unique<SurviveTimeTask>();
      // Either two or three minutes; the member's own default of 0 is never kept here.
      task->SurviveTimeSeconds = Helpers::RandomRange(0, 1) == 0 ? 120 : 180;
      Task = std::move(task);
      break;
    }
    case ::QuestType::COLLECT: {
      auto task = std::make_unique<CollectTask>();
      task->Amount = Helpers::RandomRange(3, 5);
      task->ToCollect = Helpers::RandomRange(0, 1) == 0 ? CollectTask::ThingToCollect::GAS_CAN
                                                        : CollectTask::ThingToCollect::AMMO_BOX;
      Task = std::move(task);
      break;
    }
    case ::QuestType::ARENA: {
      auto task = std::make_unique<ArenaTask>();
      task->MaxWaves = 20;
      // Waves are counted from 1, so the member's default of 0 is overwritten.
      task->CurrentWave = 1;
      Task = std::move(task);
      break;
    }
    case ::QuestType::BONUS:
    case ::QuestType::DAILY:
      break;
  }
}

// Reads the digits between the first "_" and the next one, or the end of the id. "main_3" gives 3
// and "a_12_b" gives 12, while "main_" and "main_3x" give -1.
int QuestInfo::GetQuestNumber() const {
  const auto first = QuestID.find('_');
  if (first == std::string::npos) return -1;
  const auto end = QuestID.find('_', first + 1);
  const std::string_view digits =
      std::string_view(QuestID).substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
  int number = -1;
  const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole piece must be consumed, so trailing letters are refused, as are an empty piece and a
  // number too large for int.
  if (error != std::errc() || last != digits.data() + digits.size()) return -1;
  return number;
}

void QuestInfo::RegisterType() {
  static std::once_flag once;
  // Runs the registration once even when several threads arrive together; the others wait, so the
  // records are registered by the time any call returns.
  std::call_once(once, [] {
    Reward::RegisterType();
    SpawnAction::RegisterJson();
    BaseTask::RegisterTypes();
    const bool ok = TypedJson::Register<QuestInfo>(
        "QuestInfo",
        [](TypedJson::Writer& w, const QuestInfo& q) {
          // The names here must match those in the reader below. A new member needs a line in
          // both, or its value is lost when the quest is saved and loaded.
          w.Put("QuestID", q.QuestID);
          w.Put("Task", q.Task);
          w.Put("Reward", q.Reward);
          w.Put("Enemies", q.Enemies);
          w.Put("QuestType", q.QuestType);
          w.Put("Difficulty", q.Difficulty);
          w.Put("State", q.State);
          w.Put("Title", q.Title);
          w.Put("Description", q.Description);
          w.Put("MapName", q.MapName);
          w.Put("SpawnCollectionID", q.SpawnCollectionID);
          w.Put("RecommendedWeaponID", q.RecommendedWeaponID);
          w.Put("RequiredWeaponID", q.RequiredWeaponID);
          w.Put("IsWeaponRequired", q.IsWeaponRequired);
        },
        [](const TypedJson::Reader& r, QuestInfo& q) {
          r.Get("QuestID", q.QuestID);
          r.Get("Task", q.Task);
          r.Get("Reward", q.Reward);
          r.Get("Enemies", q.Enemies);
          r.Get("QuestType", q.QuestType);
          r.Get("Difficulty", q.Difficulty);
          r.Get("State", q.State);
          r.Get("Title", q.Title);
          r.Get("Description", q.Description);
          r.Get("MapName", q.MapName);
          r.Get("SpawnCollectionID", q.SpawnCollectionID);
          r.Get("RecommendedWeaponID", q.RecommendedWeaponID);
          r.Get("RequiredWeaponID", q.RequiredWeaponID);
          r.Get("IsWeaponRequired", q.IsWeaponRequired);
          // Every reader switches on these: a number outside the kinds is refused here.
          if (static_cast<int>(q.QuestType) < 0 || q.QuestType > ::QuestType::TUTORIAL)
            throw TypedJson::Error("unknown quest type " + std::to_string(static_cast<int>(q.QuestType)));
          // TUTORIAL is the highest value accepted, so a difficulty added after it would be
          // refused on loading until this bound is moved.
          if (static_cast<int>(q.Difficulty) < 0 || q.Difficulty > ::Difficulty::TUTORIAL)
            throw TypedJson::Error("unknown difficulty " + std::to_string(static_cast<int>(q.Difficulty)));
          if (static_cast<int>(q.State) < 0 || q.State > QuestState::COMPLETED)
            throw TypedJson::Error("unknown quest state " + std::to_string(static_cast<int>(q.State)));
        });
    // A failure is only logged, and since the once_flag is used up by then, later calls don't try
    // again.
    if (!ok) engine::Log::Error("QuestInfo: the record could not be registered");
  });
}
