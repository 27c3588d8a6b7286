/*
 * Shows one page of a leaderboard and lets the player move through it. The navigation methods
 * change only CurrentPos and ShowMyPos, then ask LeaderboardManager to show the board of the
 * current Type; the rows change when Refresh is called with the entries. Refresh rebuilds the page
 * from nothing: title, removal of old rows, then either the empty notice or one new row per entry.
 * The number of rows on screen also decides whether ShowNext may go on, so leaderBoardItems has to
 * match what is displayed.
 */
#include "social/UILeaderboard.h"

#include "backend/CloudManager.h"
#include "core/SoundManagerWrapper.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "social/CountryManager.h"
#include "social/LeaderboardManager.h"
#include "social/UILeaderboardItem.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

void UILeaderboard::OnEnable() {
  UIBaseStore::OnEnable();
  // The wait label stays up until Refresh has filled the rows and hides it, or SetEmpty reuses it
  // for the empty notice.
  if (ui::UILabel* label = lblWait.Get()) label->gameObject().SetActive(true);
  ShowMyPos = false;
}

void UILeaderboard::OnDisable() {
  UIBaseStore::OnDisable();
  // The next opening therefore starts from the first page, while ShowMyPos is reset in OnEnable.
  CurrentPos = 0;
}

void UILeaderboard::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
    if (LeaderboardManager* manager = LeaderboardManager::Instance()) manager->HideLeaderboard();
}

void UILeaderboard::ShowNext() {
  SoundManagerWrapper::PlayClickSound();
  // A page with fewer than MAX_RESULTS rows is taken as the last one, so there is nothing to move
  // on to. While ShowMyPos is set, the three paging methods do nothing beyond the click sound.
  if (ShowMyPos || static_cast<int>(leaderBoardItems.size()) < LeaderboardManager::MAX_RESULTS) return;
  CurrentPos += LeaderboardManager::MAX_RESULTS;
  if (LeaderboardManager* manager = LeaderboardManager::Instance()) manager->ShowLeaderboard(static_cast<int>(Type));
}

void UILeaderboard::ShowPrevious() {
  SoundManagerWrapper::PlayClickSound();
  if (ShowMyPos) return;
  // Clamped at zero so that the offset can't go negative: with pages of 25, 50 becomes 25, and
  // both 25 and 0 give 0.
  CurrentPos = std::max(0, CurrentPos - LeaderboardManager::MAX_RESULTS);
  if (LeaderboardManager* manager = LeaderboardManager::Instance()) manager->ShowLeaderboard(static_cast<int>(Type));
}

void UILeaderboard::ShowFirst() {
  SoundManagerWrapper::PlayClickSound();
  if (ShowMyPos) return;
  CurrentPos = 0;
  if (LeaderboardManager* manager = LeaderboardManager::Instance()) manager->ShowLeaderboard(static_cast<int>(Type));
}

void UILeaderboard::ShowMine() {
  SoundManagerWrapper::PlayClickSound();
  CurrentPos = 0;
  // Set before the request, since from here on the paging methods are blocked; within this class
  // only OnEnable clears it again.
  ShowMyPos = true;
  if (LeaderboardManager* manager = LeaderboardManager::Instance()) manager->ShowLeaderboard(static_cast<int>(Type));
}

void UILeaderboard::SetTitle() {
  if (Type != LeaderboardType::Tournament)
    if (ui::UILabel* expire = lblExpire.Get()) expire->gameObject().SetActive(false);
  // A null sprite name hides the icon; any other name shows it and sets the sprite. The flag and
  // the icon exclude each other, so each board case has to call both helpers, or the mark of the
  // board shown before would stay.
  auto showIcon = [this](const char* sprite) {
    if (ui::UISprite* s = icon.Get()) {
      s->gameObject().SetActive(sprite != nullptr);
      if (sprite) s->SetSpriteName(sprite);
    }
  };
  auto showFlag = [this](bool on) {
    if (ui::UISprite* s = sprCountry.Get()) {
      s->gameObject().SetActive(on);
      if (on) s->SetSpriteName(CountryManager::GetCountry());
    }
  };
  std::string typeText;
  switch (Type) {
    case LeaderboardType::Friends:
      typeText = LocMan::Get("UI_LEADER_FRIENDS");
      showFlag(false);
      showIcon("175");
      break;
    case LeaderboardType::Country:
      typeText = LocMan::Get("UI_LEADER_COUNTRY");
      showIcon(nullptr);
      showFlag(true);
      break;
    case LeaderboardType::Global:
      typeText = LocMan::Get("UI_LEADER_GLOBAL");
      showIcon("165");
      showFlag(false);
      break;
    // Leaves typeText empty, so the title is just the common leaderboard text, and the icon and
    // flag keep their state.
    case LeaderboardType::Tournament:
      break;
  }
  if (ui::UILabel* title = lblTitle.Get()) title->SetText(typeText + LocMan::Get("UI_LEADERBOARD"));
}

void UILeaderboard::SetEmpty() {
  if (ui::UILabel* label = lblWait.Get()) {
    label->gameObject().SetActive(true);
    label->SetText(LocMan::Get("UI_RANKING_EMPTY"));
  }
  // Refresh returns right after SetEmpty without reaching its own AfterAdd, so the call is made
  // here.
  AfterAdd();
}

void UILeaderboard::Clear() {
  if (leaderBoardItems.empty()) return;
  for (auto& row : leaderBoardItems) {
    if (UILeaderboardItem* item = row.Get()) {
      // Hidden first, so the old row is out of view even if the destruction takes effect later.
      item->gameObject().SetActive(false);
      engine::Destroy(item->gameObject());
    }
  }
  leaderBoardItems.clear();
  ReturnTemplateToGrid();
}

UILeaderboardItem* UILeaderboard::CreateItem() {
  engine::GameObject* copy = AddRow(rowTemplate);
  if (!copy) return nullptr;
  return copy->GetComponent<UILeaderboardItem>();
}

// An absent list and an empty one are handled alike: the old rows go and the empty notice appears.
void UILeaderboard::Refresh(const std::optional<std::vector<services::LeaderboardEntry>>& entries) {
  SetTitle();
  Clear();
  if (!entries || entries->empty()) {
    SetEmpty();
    return;
  }
  // The own row is the one of the own backend id: another player may carry the same name.
  const CloudManager* cloud = CloudManager::Live();
  const std::string ownId = cloud ? cloud->DravekId : std::string();
  BeforeAdd();
  for (const auto& entry : *entries) {
    UILeaderboardItem* item = CreateItem();
    // Without a row object the loop ends, but the rows built so far are kept and the closing steps
    // still run.
    if (!item) break;
    // ownId is empty when there is no live CloudManager; the check keeps an entry with an empty id
    // from being marked as the player's own.
    if (!ownId.empty() && entry.playerId == ownId) item->SetHighlight(true);
    // Positions count from zero, ranks from one: position 0 is passed as "1" and the row shows
    // "1.".
    item->SetLeaderboardItem(std::to_string(entry.position + 1), entry.playerId, entry.displayName, entry.value);
    leaderBoardItems.emplace_back(item);
  }
  AfterAdd();
  if (ui::UILabel* label = lblWait.Get()) label->gameObject().SetActive(false);
}

const engine::MessageTable* UILeaderboard::Messages() const {
  // Built once, on the first call, and kept for the life of the program, so the returned pointer
  // stays valid.
  static const auto table = engine::MessageTable::Of<UILeaderboard>({
      {"ShowNext", &UILeaderboard::ShowNext},
      {"ShowPrevious", &UILeaderboard::ShowPrevious},
      {"ShowFirst", &UILeaderboard::ShowFirst},
      {"ShowMine", &UILeaderboard::ShowMine},
  });
  return &table;
}
