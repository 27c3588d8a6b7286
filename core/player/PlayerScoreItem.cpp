/*
 * Builds the score rows of a match, adds events to them, sums them, and looks up what one event is
 * worth. The worth comes from a replaceable source, shared by the whole process and guarded by one
 * mutex; until SetScoreTableSource has been called, both lookups give nothing.
 * GetScoreItemIncrement builds on GetScoreItemByType, and an entry found this way has the form
 * AddItem takes. The kind-to-text maps are constants built on first use.
 */
#include "core/player/PlayerScoreItem.h"

#include "core/Helpers.h"
#include "core/save/TypedJson.h"

#include <algorithm>
#include <mutex>

// The once flag makes repeated or concurrent calls register the type a single time. The obscured
// numbers are written as plain integers.
void PlayerScoreItem::RegisterJson() {
  static std::once_flag once;
  std::call_once(once, [] {
    TypedJson::Register<PlayerScoreItem>(
        "PlayerScoreItem",
        [](TypedJson::Writer& w, const PlayerScoreItem& s) {
          w.Put("Type", s.Type);
          w.Put("ItemValue", s.ItemValue.value());
          w.Put("ScoreXP", s.ScoreXP.value());
          w.Put("CashReward", s.CashReward.value());
        },
        [](const TypedJson::Reader& r, PlayerScoreItem& s) {
          // One temporary serves all three numbers. A field is assigned only when its Get
          // succeeds, otherwise it keeps the value it had.
          int v = 0;
          r.Get("Type", s.Type);
          if (r.Get("ItemValue", v)) s.ItemValue = v;
          if (r.Get("ScoreXP", v)) s.ScoreXP = v;
          if (r.Get("CashReward", v)) s.CashReward = v;
        });
  });
}

namespace {

std::mutex& SourceMutex() {
  static std::mutex mutex;
  return mutex;
}

PlayerScoreItem::TableSource& Source() {
  static PlayerScoreItem::TableSource source;
  return source;
}


std::vector<PlayerScoreItem> Rows(std::initializer_list<PlayerScoreItem::ScoreItem> kinds) {
  std::vector<PlayerScoreItem> rows;
  for (auto kind : kinds) rows.emplace_back(kind);
  return rows;
}

}  // namespace

const std::map<PlayerScoreItem::ScoreItem, std::string>& PlayerScoreItem::SCORE_TITLE_LOCALE() {
  // All eight kinds have an entry here, as in the two maps below. A new kind needs one in each,
  // since a const map cannot add a missing key on lookup.
  static const std::map<ScoreItem, std::string> titles{
      {ScoreItem::HEADSHOT, "SCORE_HUD_HEADSHOT"},         {ScoreItem::ZOMBIE_KILL, "SCORE_HUD_ZOMBIE_KILL"},
      {ScoreItem::ASSIST, "SCORE_HUD_ASSIST"},             {ScoreItem::ENEMY_KILL, "SCORE_HUD_ENEMY_KILL"},
      {ScoreItem::MELEE_KILL, "SCORE_HUD_MELEE_KILL"},     {ScoreItem::BOSS_DAMAGE, "SCORE_HUD_BOSS_DMG"},
      {ScoreItem::BOSS_KILL, "SCORE_HUD_BOSS_KILL"},       {ScoreItem::BARRELL_KILL, "SCORE_HUD_BARELL_KILL"},
  };
  return titles;
}

const std::map<PlayerScoreItem::ScoreItem, std::string>& PlayerScoreItem::SCORE_TOTALS_LOCALE() {
  static const std::map<ScoreItem, std::string> totals{
      {ScoreItem::HEADSHOT, "SCORE_HEADSHOTS"},       {ScoreItem::ZOMBIE_KILL, "SCORE_ZOMBIE_KILLS"},
      {ScoreItem::ASSIST, "SCORE_MULTI_ASSIST"},      {ScoreItem::ENEMY_KILL, "SCORE_ENEMY_KILLS"},
      {ScoreItem::MELEE_KILL, "SCORE_MELEE_KILLS"},   {ScoreItem::BOSS_DAMAGE, "SCORE_BOSS_DAMAGE"},
      {ScoreItem::BOSS_KILL, "SCORE_BOSS_KILL"},      {ScoreItem::BARRELL_KILL, "SCORE_BARRELL_KILLS"},
  };
  return totals;
}

const std::map<PlayerScoreItem::ScoreItem, std::string>& PlayerScoreItem::SCORE_ICONS() {
  // Kinds share sprites (54 stands for three of them, 35 for two), so an icon cannot be turned
  // back into a kind.
  static const std::map<ScoreItem, std::string> icons{
      {ScoreItem::HEADSHOT, "40"},   {ScoreItem::ZOMBIE_KILL, "112"}, {ScoreItem::ASSIST, "35"},
      {ScoreItem::ENEMY_KILL, "54"}, {ScoreItem::MELEE_KILL, "76"},   {ScoreItem::BOSS_DAMAGE, "54"},
      {ScoreItem::BOSS_KILL, "54"},  {ScoreItem::BARRELL_KILL, "35"},
  };
  return icons;
}

// Draws direction and amount separately, then clamps the result: 10 ends between 6 and 14, while 2
// moved down by 4 would be -2 and becomes 0. A value of 0 can still rise to 4.
int PlayerScoreItem::Randomize(int value) {
  const bool down = Helpers::RandomRange(0, 1) == 1;
  const int amount = Helpers::RandomRange(0, 4);
  return std::max(0, down ? value - amount : value + amount);
}

// The other row's count and kind are not read, so a row that stands for five events still adds
// one. Experience and cash are randomized independently.
void PlayerScoreItem::AddItem(const PlayerScoreItem& other) {
  ItemValue = ItemValue.value() + 1;
  ScoreXP = ScoreXP.value() + Randomize(other.ScoreXP.value());
  CashReward = CashReward.value() + Randomize(other.CashReward.value());
}

int PlayerScoreItem::GetTotalCash(const std::vector<PlayerScoreItem>& list) {
  int total = 0;
  for (const auto& row : list) total += row.CashReward.value();
  return total;
}

int PlayerScoreItem::GetTotalScore(const std::vector<PlayerScoreItem>& list) {
  int total = 0;
  for (const auto& row : list) total += row.ScoreXP.value();
  return total;
}

// Headshot and melee rows are left out of the sum: 5 zombie kills, 2 enemy kills and 3 headshots
// give 7.
int PlayerScoreItem::GetTotalKills(const std::vector<PlayerScoreItem>& list) {
  int total = 0;
  for (const auto& row : list)
    if (row.Type == ScoreItem::ZOMBIE_KILL || row.Type == ScoreItem::ENEMY_KILL || row.Type == ScoreItem::BOSS_KILL)
      total += row.ItemValue.value();
  return total;
}

// Has no BOSS_KILL row, so boss kills reach GetTotalKills only if a caller adds one.
std::vector<PlayerScoreItem> PlayerScoreItem::GetDefaultZombieGameTable() {
  return Rows({ScoreItem::HEADSHOT, ScoreItem::ZOMBIE_KILL, ScoreItem::ASSIST, ScoreItem::ENEMY_KILL,
               ScoreItem::MELEE_KILL, ScoreItem::BOSS_DAMAGE, ScoreItem::BARRELL_KILL});
}

std::vector<PlayerScoreItem> PlayerScoreItem::GetDefaultNonZombieGameTable() {
  return Rows({ScoreItem::HEADSHOT, ScoreItem::ASSIST, ScoreItem::ENEMY_KILL, ScoreItem::MELEE_KILL,
               ScoreItem::BARRELL_KILL});
}

void PlayerScoreItem::SetScoreTableSource(TableSource source) {
  std::lock_guard lock(SourceMutex());
  Source() = std::move(source);
}

std::optional<PlayerScoreItem> PlayerScoreItem::GetScoreItemByType(ScoreItem type) {
  // The source is copied under the lock and called after its release, so a slow source blocks
  // nobody and one that calls SetScoreTableSource does not deadlock.
  TableSource source;
  {
    std::lock_guard lock(SourceMutex());
    source = Source();
  }
  // Calling an empty std::function would throw.
  if (!source) return std::nullopt;
  // With duplicate kinds the first row wins.
  for (const auto& row : source())
    if (row.Type == type) return row;
  return std::nullopt;
}

std::optional<PlayerScoreItem> PlayerScoreItem::GetScoreItemIncrement(ScoreItem type) {
  std::optional<PlayerScoreItem> entry = GetScoreItemByType(type);
  // Changes only the returned copy; whatever count the table's row carried is replaced.
  if (entry) entry->ItemValue = 1;
  return entry;
}
