/*
 * Shows friends, requests or search results in one shared list of rows. Each Show method for a
 * list sets the view, clears the old rows and then either adds new ones or calls SetEmpty. The
 * view has to be set first because SetEmpty picks its text from CurrentView. FindFriend starts a
 * search by showing the loading text and asking CloudManager; the rows for a result come in
 * through ShowFinderResults.
 */
#include "social/UIFriends.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "missions/LevelManager.h"
#include "social/SocialManager.h"
#include "social/UIFriendItem.h"
#include "ui/Markup.h"
#include "ui/UIGrid.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

namespace {

// Removes blanks at both ends: in " Ann " the kept range runs from index 1 to 3, so three
// characters are copied. A text of blanks alone gives an empty string.
std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

void UIFriends::OnEnable() {
  UIBaseStore::OnEnable();
  if (ui::UIInput* input = searchInput.Get()) {
    if (ui::UILabel* label = input->label.Get()) label->SetMaxLineCount(1);
    // The hint is real text in the field, which is why FindFriend has to compare against it.
    input->SetValue(LocMan::Get("UI_TYPE_HERE"), true);
  }
}

void UIFriends::SetView(FriendView view) {
  CurrentView = view;
  const bool find = view == FriendView::Find;
  if (ui::UILabel* label = lblOnlineFriends.Get()) label->gameObject().SetActive(!find);
  if (ui::UISprite* icon = sprOnlineIcon.Get()) icon->gameObject().SetActive(!find);
  if (engine::GameObject* box = cntFindFriend.Get()) box->SetActive(find);
}

void UIFriends::Clear() {
  // Rows are removed in the main menu alone; elsewhere the call returns with the list unchanged.
  if (!LevelManager::IsMainMenu()) return;
  for (auto& row : friendList) {
    if (UIFriendItem* item = row.Get()) {
      // Hidden first, so the row is out of sight at once whenever the destruction itself takes
      // effect.
      item->gameObject().SetActive(false);
      engine::Destroy(item->gameObject());
    }
  }
  friendList.clear();
  ReturnTemplateToGrid();
}

void UIFriends::SetLoading(bool active) {
  ui::UILabel* label = lblWait.Get();
  if (!label) return;
  label->gameObject().SetActive(active);
  label->SetText(LocMan::Get("UI_LOADING_RESULTS"));
}

void UIFriends::SetEmpty() {
  if (ui::UILabel* label = lblWait.Get()) {
    switch (CurrentView) {
      case FriendView::FriendList: label->SetText(LocMan::Get("UI_NO_FRIENDS")); break;
      case FriendView::Requests: label->SetText(LocMan::Get("UI_NO_REQUESTS")); break;
      case FriendView::Find: label->SetText(TextFormat::Format(LocMan::Get("UI_NOTHING_FOUND"), {""})); break;
      case FriendView::Chat: break;
    }
    label->gameObject().SetActive(true);
  }
  AfterAdd();
}

// The view is an ItemView number and not a FriendView: friends are passed as 2 and search results
// as 3.
void UIFriends::AddRecords(const std::vector<services::FriendInfo>& records, int view) {
  BeforeAdd();
  for (const auto& record : records) {
    // A record lacking its id or name is skipped, since the row's buttons work with these two
    // values.
    if (record.playerId.empty() || record.displayName.empty()) continue;
    if (UIFriendItem* row = CreateItem())
      row->SetItem(static_cast<UIFriendItem::ItemView>(view), record.displayName, 0, record.playerId);
  }
  AfterAdd();
  if (ui::UILabel* label = lblWait.Get()) label->gameObject().SetActive(false);
}

void UIFriends::ShowFriendsView(const std::optional<std::vector<services::FriendInfo>>& records) {
  SetView(FriendView::FriendList);
  Clear();
  if (!records || records->empty()) {
    SetEmpty();
    return;
  }
  AddRecords(*records, static_cast<int>(UIFriendItem::ItemView::Friends));
}

void UIFriends::ShowRequestsView(const std::optional<std::map<std::string, std::string>>& data) {
  SetView(FriendView::Requests);
  Clear();
  if (!data || data->empty()) {
    SetEmpty();
    return;
  }
  BeforeAdd();
  // Each entry packs a request into two strings. Key "req_42" with value "rec_Ann_x" gives id
  // "42"; the underscores are at 3 and 7, so the name is the three characters from index 4, "Ann".
  for (const auto& [key, value] : *data) {
    if (!key.starts_with("req_")) continue;
    const std::string id = key.substr(4);
    const auto first = value.find('_');
    if (first == std::string::npos) continue;
    const auto second = value.find('_', first + 1);
    // With no second underscore the name runs to the end, so "sent_Bob" gives "Bob".
    const std::string name = value.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (name.empty()) continue;
    UIFriendItem::ItemView view;
    if (value.starts_with("rec_")) {
      view = UIFriendItem::ItemView::RequestsIncoming;
    } else if (value.starts_with("sent_")) {
      view = UIFriendItem::ItemView::RequestsOutgoing;
    } else {
      // A value with neither prefix is dropped before CreateItem, so no blank row is left in the
      // list.
      continue;
    }
    if (UIFriendItem* row = CreateItem()) row->SetItem(view, name, 0, id);
  }
  AfterAdd();
  if (ui::UILabel* label = lblWait.Get()) label->gameObject().SetActive(false);
}

void UIFriends::ShowFinder() {
  SetView(FriendView::Find);
  Clear();
}

void UIFriends::ShowFinderResults(const std::vector<services::FriendInfo>& records) {
  SetView(FriendView::Find);
  Clear();
  if (records.empty()) {
    SetEmpty();
    return;
  }
  AddRecords(records, static_cast<int>(UIFriendItem::ItemView::Find));
}

void UIFriends::ShowEmptyResults(const std::string& phrase) {
  if (ui::UILabel* label = lblWait.Get()) {
    label->gameObject().SetActive(true);
    label->SetText(TextFormat::Format(LocMan::Get("UI_NOTHING_FOUND"), {"\"" + phrase + "\""}));
  }
}

void UIFriends::FindFriend() {
  ui::UIInput* input = searchInput.Get();
  if (!input || input->value().empty()) return;
  // Symbols are stripped before trimming, so that blanks left at the ends by the stripping go as
  // well.
  const std::string name = Trim(ui::Markup::StripSymbols(input->value()));
  // The untouched hint does not count as a name, and nothing is sent for it.
  if (name.empty() || name == LocMan::Get("UI_TYPE_HERE")) return;
  // Switched on before the request goes out. AddRecords hides this label again when rows arrive,
  // and SetEmpty or ShowEmptyResults replaces its text.
  SetLoading(true);
  if (CloudManager* cloud = CloudManager::Live()) cloud->FindFriend(name);
}

void UIFriends::HideFriends() {
  if (SocialManager* social = SocialManager::Instance()) social->OpenFriendsPanel();
}

UIFriendItem* UIFriends::CreateItem() {
  engine::GameObject* copy = AddRow(rowTemplate);
  if (!copy) return nullptr;
  UIFriendItem* item = copy->GetComponent<UIFriendItem>();
  if (!item) return nullptr;
  // Init has to come before the caller's SetItem, because ActiveView shows no container while the
  // row's map is empty.
  item->Init();
  // Rows are recorded here so that Clear can find and destroy them; a row that failed above is
  // never listed.
  friendList.emplace_back(item);
  return item;
}

const engine::MessageTable* UIFriends::Messages() const {
  static const auto table = engine::MessageTable::Of<UIFriends>({
      {"FindFriend", &UIFriends::FindFriend},
      {"HideFriends", &UIFriends::HideFriends},
  });
  return &table;
}
