/*
 * Fills the player card from a map of text values and shows it. The ShowStats overload taking card
 * data reads the general fields, parses the nested statistics into totals and then calls the
 * overload taking only a game type, which fills the rows. That second overload can be called again
 * to switch between game types, as it works from the kept totals. Close drops the totals and hides
 * the card, so a new card has to be loaded before statistics can be shown again.
 */
#include "social/UIProfilePanel.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/BaseItem.h"
#include "core/player/PlayerStats.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/TypedJson.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIProfileStatItem.h"
#include "core/widgets/UIRank.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Culture.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TimeSpan.h"
#include "engine/input/Input.h"
#include "frontend/MenuManager.h"
#include "missions/LevelManager.h"
#include "player/manager/PlayerManager.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "store/UIStore.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <charconv>

namespace {

// Accepts a whole number with spaces around it and an optional plus sign, and gives nullopt for
// everything else. " +42 " gives 42, while "12a", blank text and a number too large for long long
// give nullopt.
std::optional<long long> ReadInt(const std::string& text) {
  const auto begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  const auto end = text.find_last_not_of(' ') + 1;
  long long value = 0;
  const char* first = text.data() + begin;
  // std::from_chars doesn't accept a leading plus, so it is stepped over here.
  if (*first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, text.data() + end, value);
  // The parse must have used up the text to its last non-space character; otherwise "12a" would
  // pass as 12.
  if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

// Covers the equip store while the card is open and uncovers it on Close. Outside the main menu,
// or when the menu or store isn't found, it does nothing.
void SetEquipOverlay(bool covered) {
  if (!LevelManager::IsMainMenu()) return;
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (UIStore* equip = menu ? menu->EquipCharacter.Get() : nullptr) equip->SetOverlay(covered);
}

std::string Upper(std::string text) {
  // Changes ASCII letters only, which keeps the result independent of the locale: "us" becomes
  // "US".
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

}  // namespace

void UIProfilePanel::Start() { IsLoading = false; }

void UIProfilePanel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

// For fields a card is expected to have, since a miss is logged as an error. total_stats and
// player_score are looked up directly instead, so their absence goes unlogged. The id in the log
// is that of CloudManager, not one read from the card.
std::optional<std::string> UIProfilePanel::GetKey(const CardData& map, const std::string& key) const {
  if (const auto it = map.find(key); it != map.end()) return it->second;
  const CloudManager* cloud = CloudManager::Live();
  engine::Log::Error("Profile get key failed: " + key + " player ID: " + (cloud ? cloud->DravekId : std::string()));
  return std::nullopt;
}

// The current player is held by MenuManager in the main menu and by PlayerManager elsewhere. The
// search covers that player's inventory, so the caller has to expect null.
std::shared_ptr<BaseItem> UIProfilePanel::GetWeapon(const std::string& id) {
  std::shared_ptr<UserInfo> player;
  if (LevelManager::IsMainMenu()) {
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) player = menu->CurrentPlayer;
  } else if (PlayerManager* manager = engine::FindObjectOfType<PlayerManager>()) {
    player = manager->CurrentPlayer;
  }
  if (!player) return nullptr;
  return player->Inventory.Find([&](const BaseItem& item) { return item.ID == id; });
}

std::string UIProfilePanel::Comma(const std::string& text) {
  const auto value = ReadInt(text);
  // Text that isn't a whole number comes back unchanged, so a missing statistic stays an empty
  // string instead of turning into 0.
  return value ? Helpers::GetStringWithCommas(*value) : text;
}

std::string UIProfilePanel::Localized(std::string_view statistic) {
  for (const auto& [name, key] : PlayerStats::STATS_TO_LOCALE)
    if (name == statistic) return LocMan::Get(key);
  // A statistic without a locale key is shown under its raw name.
  return std::string(statistic);
}

void UIProfilePanel::ShowStats(const CardData& cardData, GameType type) {
  SetEquipOverlay(true);
  // Cleared before parsing, so that a card with missing or unreadable statistics doesn't show
  // those of the card before it.
  totals.reset();
  if (const auto it = cardData.find("total_stats"); it != cardData.end())
    if (const auto read = SaveManager::Deserialize<TypedJson::StringMap<std::string>>(std::string_view(it->second)))
      totals = std::map<std::string, std::string>(read->begin(), read->end());
  // IsMine has to be set before this call; UIRemotePlayerPopupMenu::ShowPlayerCard does so ahead
  // of its request.
  if (engine::GameObject* edit = btnEditName.Get()) edit->SetActive(LevelManager::IsMainMenu() && IsMine);
  // A missing or non-numeric field counts as 0, so one bad value doesn't stop the rest of the
  // card.
  auto intOf = [&](const char* key) {
    const auto text = GetKey(cardData, key);
    const auto value = text ? ReadInt(*text) : std::nullopt;
    return value ? static_cast<int>(*value) : 0;
  };
  if (UIRank* rank = rankModule.Get()) {
    const auto name = GetKey(cardData, "network_player_name");
    rank->SetRank(intOf("lvl"), intOf("xp"), intOf("next_lvl_up"), name.value_or(""));
  }
  if (ui::UILabel* score = lblPlayerScore.Get()) {
    const auto it = cardData.find("player_score");
    const auto value = it != cardData.end() ? ReadInt(it->second) : std::nullopt;
    score->SetText(Helpers::GetStringWithCommas(value.value_or(0)));
  }
  const std::string country = GetKey(cardData, "country_code").value_or("");
  if (ui::UISprite* flag = sprCountry.Get()) flag->SetSpriteName(country);
  if (ui::UILabel* label = lblCountry.Get()) label->SetText(Upper(country));
  if (ui::UILabel* joined = lblJoined.Get()) {
    const auto text = GetKey(cardData, "date_join");
    const auto date = text ? engine::DateTime::Parse(*text) : std::nullopt;
    // A missing or unparsable date leaves the place in the translated text empty.
    joined->SetText(TextFormat::Format(LocMan::Get("UI_JOIN_DATE"), {date ? date->ToString("dd/MM/yy") : std::string()}));
  }
  if (totals) {
    const std::pair<const char*, engine::Ref<UIStoreItem>*> favourites[] = {{"single_tot_fav_weap_1", &favWeapon1},
                                                                             {"single_tot_fav_weap_2", &favWeapon2}};
    for (const auto& [key, card] : favourites) {
      const auto it = totals->find(key);
      // An empty id, an unknown weapon or an unassigned slot skips this favourite only; the other
      // one is still handled.
      if (it == totals->end() || it->second.empty()) continue;
      const std::shared_ptr<BaseItem> weapon = GetWeapon(it->second);
      UIStoreItem* item = card->Get();
      if (!weapon || !item) continue;
      item->SetItemName(weapon->Name);
      item->SetIcon(weapon->Icon, weapon->SpriteSizeX, weapon->SpriteSizeY);
    }
  }
  if (engine::GameObject* root = container.Get()) root->SetActive(true);
  currentType = type;
  IsLoading = false;
  ShowStats(type);
}

void UIProfilePanel::ShowStats(GameType type) {
  currentType = type;
  // currentType is already updated at this point, but without totals the rows aren't touched and
  // the fade isn't played.
  if (!totals) return;
  // The same statistic is stored once per game type, told apart by this prefix. Rows look up
  // prefix plus name but take their label from the bare name, so the label is the same for each
  // type.
  const std::string p = PlayerStats::GetPrefix(type);
  auto get = [&](const std::string& key) {
    const auto it = totals->find(key);
    return it == totals->end() ? std::string() : it->second;
  };
  auto ratio = [&](const std::string& numerator, const std::string& denominator) {
    const long long n = ReadInt(get(numerator)).value_or(0);
    const long long d = ReadInt(get(denominator)).value_or(0);
    // A denominator below 1 gives 0.0 and so avoids a division by zero. 7 kills and 2 deaths give
    // 3.5; 7 kills and no deaths give 0.0.
    const double value = d >= 1 ? static_cast<double>(n) / static_cast<double>(d) : 0.0;
    return engine::Culture::Current().FormatCustom(value, "0.0");
  };
  std::string playtime;
  if (const auto span = engine::TimeSpan::Parse(get(p + "tot_playtime"))) playtime = Helpers::GetSpanToString(*span);
  const bool network = type == GameType::NETWORK;
  struct Row {
    std::string_view statistic;
    std::string value;
    bool networkOnly;
  };
  // The order is tied to items: row i goes into items[i], so inserting or moving a line here needs
  // the same change in the widget list. Each ratio is computed from two stored totals rather than
  // read from a field of its own.
  const Row rows[] = {
      {"tot_kills", Comma(get(p + "tot_kills")), true},
      {"tot_deaths", Comma(get(p + "tot_deaths")), true},
      {"tot_kd_ratio", ratio(p + "tot_kills", p + "tot_deaths"), true},
      {"tot_missions_played", Comma(get(p + "tot_missions_played")), false},
      {"tot_missions_won", Comma(get(p + "tot_missions_won")), false},
      {"tot_wl_ratio", ratio(p + "tot_missions_won", p + "tot_missions_played"), true},
      {"tot_headshots", Comma(get(p + "tot_headshots")), false},
      {"tot_z_kills", Comma(get(p + "tot_z_kills")), false},
      {"tot_cash", Comma(get(p + "tot_cash")), false},
      {"tot_playtime", playtime, false},
  };
  // Stops at the shorter of the two lists, so a panel with fewer widgets simply leaves out the
  // last statistics.
  for (std::size_t i = 0; i < items.size() && i < std::size(rows); ++i) {
    UIProfileStatItem* item = items[i].Get();
    if (!item) continue;
    item->SetStat(Localized(rows[i].statistic), rows[i].value);
    // Only the multiplayer rows are switched on and off; the visibility of the others is left
    // alone.
    if (rows[i].networkOnly) item->gameObject().SetActive(network);
  }
  if (ui::TweenAlpha* fade = alpha.Get()) {
    // Rewound before playing, so that the fade runs again each time the game type is switched.
    fade->ResetToBeginning();
    fade->PlayForward();
  }
}

void UIProfilePanel::ShowEditPopup() {
  SoundManagerWrapper::PlayClickSound();
  if (UIRemotePlayerPopupMenu* menu = UIRemotePlayerPopupMenu::Instance()) menu->ShowNameChange();
}

void UIProfilePanel::Close() {
  SoundManagerWrapper::PlayClickSound();
  SetEquipOverlay(false);
  // From here on a call to ShowStats with a game type returns early until a new card is loaded.
  totals.reset();
  if (engine::GameObject* root = container.Get()) root->SetActive(false);
}

// Limits how long IsLoading can stay set: after LOADING_GUARD seconds it is cleared whether or not
// a card has arrived.
engine::Routine UIProfilePanel::StopLoading() {
  co_await engine::WaitForSeconds(LOADING_GUARD);
  IsLoading = false;
}

const engine::MessageTable* UIProfilePanel::Messages() const {
  static const auto table = engine::MessageTable::Of<UIProfilePanel>({
      {"ShowEditPopup", &UIProfilePanel::ShowEditPopup},
      {"Close", &UIProfilePanel::Close},
  });
  return &table;
}
