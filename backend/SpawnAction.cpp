/*
 * Converts the enemy-table records to and from typed JSON, and difficulties to and from text.
 * RegisterJson gives TypedJson a writer and a reader for each record type, and runs before such
 * records are read, as in TitleKeys::Parse. Difficulty-keyed limits pass through DifficultyName on
 * writing and ParseDifficulty on reading, so those two functions decide which keys are valid.
 */
#include "backend/SpawnAction.h"

#include "core/save/TypedJson.h"

#include <charconv>
#include <mutex>
#include <utility>

namespace {

constexpr std::pair<Difficulty, std::string_view> kDifficulties[] = {
    {Difficulty::EASY, "EASY"},     {Difficulty::MEDIUM, "MEDIUM"},     {Difficulty::HARD, "HARD"},
    {Difficulty::INSANE, "INSANE"}, {Difficulty::TUTORIAL, "TUTORIAL"},
};

}  // namespace

std::string_view DifficultyName(Difficulty difficulty) {
  for (const auto& [d, name] : kDifficulties)
    if (d == difficulty) return name;
  return "EASY";
}

std::optional<Difficulty> ParseDifficulty(std::string_view text) {
  for (const auto& [d, name] : kDifficulties)
    if (name == text) return d;
  // The whole text must be one number: "2" gives HARD, while "2x" stops early and fails the end
  // check, and "7" parses but matches no member. Empty text is an error for from_chars.
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size())
    for (const auto& [d, name] : kDifficulties)
      if (static_cast<int>(d) == number) return d;
  return std::nullopt;
}

// Copies everything first and then clears the one field, so a field added to the class later is
// copied without a change here.
SpawnAction SpawnAction::CopyOf(const SpawnAction& other) {
  SpawnAction copy(other);
  copy.HeadshotBoost = 0;
  return copy;
}

// IsBoss, MaxOccurrence, ChanceToSpawn and the two containers keep their defaults here: false, 0,
// 0 and empty.
SpawnAction::SpawnAction(int count, ZombieType type, float speed, float pause, float health, float damage,
                         float headshotBoost)
    : NumberOfEnemies(count),
      Type(type),
      MoveSpeed(speed),
      PauseFor(pause),
      Health(health),
      Damage(damage),
      HeadshotBoost(headshotBoost) {}

void SpawnAction::RegisterJson() {
  static std::once_flag once;
  // TitleKeys::Parse calls this every time it runs; the flag keeps the types from being registered
  // twice.
  std::call_once(once, [] {
    TypedJson::Register<SpawnAction>(
        "SpawnAction",
        [](TypedJson::Writer& w, const SpawnAction& a) {
          // The reader below uses the same key strings; a key changed in only one of them would no
          // longer round-trip.
          w.Put("NumberOfEnemies", a.NumberOfEnemies);
          w.Put("Type", a.Type);
          w.Put("MoveSpeed", a.MoveSpeed);
          w.Put("PauseFor", a.PauseFor);
          w.Put("Health", a.Health);
          w.Put("Damage", a.Damage);
          w.Put("HeadshotBoost", a.HeadshotBoost);
          w.Put("IsBoss", a.IsBoss);
          w.Put("MaxOccurrence", a.MaxOccurrence);
          w.Put("ChanceToSpawn", a.ChanceToSpawn);
          w.Put("ExcludedScenes", a.ExcludedScenes);
          // JSON object keys are text, so the enum keys become names: a limit of 3 for HARD is
          // written as "HARD": 3.
          TypedJson::StringMap<int> limits;
          for (const auto& [difficulty, limit] : a.MaxOccurenceDifficulty)
            limits[std::string(DifficultyName(difficulty))] = limit;
          w.Put("MaxOccurenceDifficulty", limits);
        },
        [](const TypedJson::Reader& r, SpawnAction& a) {
          r.Get("NumberOfEnemies", a.NumberOfEnemies);
          r.Get("Type", a.Type);
          r.Get("MoveSpeed", a.MoveSpeed);
          r.Get("PauseFor", a.PauseFor);
          r.Get("Health", a.Health);
          r.Get("Damage", a.Damage);
          r.Get("HeadshotBoost", a.HeadshotBoost);
          r.Get("IsBoss", a.IsBoss);
          r.Get("MaxOccurrence", a.MaxOccurrence);
          r.Get("ChanceToSpawn", a.ChanceToSpawn);
          r.Get("ExcludedScenes", a.ExcludedScenes);
          TypedJson::StringMap<int> limits;
          // An absent key leaves the map alone. A present one replaces it, and one unknown
          // difficulty rejects the record instead of dropping the limit.
          if (r.Get("MaxOccurenceDifficulty", limits)) {
            a.MaxOccurenceDifficulty.clear();
            for (const auto& [name, limit] : limits) {
              const auto difficulty = ParseDifficulty(name);
              if (!difficulty) throw TypedJson::Error("unknown difficulty \"" + name + "\"");
              a.MaxOccurenceDifficulty[*difficulty] = limit;
            }
          }
        });
    TypedJson::Register<EnemyRange>(
        "EnemyRange",
        [](TypedJson::Writer& w, const EnemyRange& e) {
          w.Put("Min", e.Min);
          w.Put("Max", e.Max);
        },
        [](const TypedJson::Reader& r, EnemyRange& e) {
          r.Get("Min", e.Min);
          r.Get("Max", e.Max);
        });
    TypedJson::Register<AILevelData>(
        "AILevelData",
        [](TypedJson::Writer& w, const AILevelData& d) {
          w.Put("LowerLvl", d.LowerLvl);
          w.Put("UpperLvl", d.UpperLvl);
          w.Put("MultiplyHPFactor", d.MultiplyHPFactor);
          w.Put("MultiplyDmgFactor", d.MultiplyDmgFactor);
          w.Put("MultiplyMoveSpeedFactor", d.MultiplyMoveSpeedFactor);
        },
        [](const TypedJson::Reader& r, AILevelData& d) {
          r.Get("LowerLvl", d.LowerLvl);
          r.Get("UpperLvl", d.UpperLvl);
          r.Get("MultiplyHPFactor", d.MultiplyHPFactor);
          r.Get("MultiplyDmgFactor", d.MultiplyDmgFactor);
          r.Get("MultiplyMoveSpeedFactor", d.MultiplyMoveSpeedFactor);
        });
  });
}
