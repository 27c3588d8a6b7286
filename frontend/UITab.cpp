/*
 * Turns a click on a tab into a change of highlight and a call into the menu services. Activation
 * marks the tab, recolours it and has its bar deactivate the siblings; only then does the action
 * chosen by the object's name run. InitTab has to come first, since it finds the sprite, label,
 * button and bar that the highlight works on. Most screens are reached through optional hooks, and
 * a hook that is not set is skipped.
 */
#include "frontend/UITab.h"

#include "backend/UIUserAccountManager.h"
#include "core/SoundManagerWrapper.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupWindow.h"
#include "frontend/UILoadingCircle.h"
#include "frontend/UITabManager.h"
#include "frontend/UITutorialManager.h"
#include "ui/UIAtlas.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <array>
#include <utility>

namespace {

// Tab name -> the view it opens on the screen its group belongs to.
struct TabView {
  std::string_view name;
  int view;
};

// A name outside the table gives -1, which Call takes as nothing to open. With the friends table
// "btnTabPending" gives 1 and "btnTabShop" gives -1.
int ViewOf(std::string_view name, std::initializer_list<TabView> table) {
  for (const TabView& entry : table)
    if (entry.name == name) return entry.view;
  return -1;
}

// The current view is asked for first, so choosing the one already open does not show it again.
// Without a storeView hook the view is requested each time.
void ShowStore(StoreScreenView view) {
  MenuServices& services = MenuServices::Current();
  if (services.storeView && services.storeView(StoreScreen::MAIN) == view) return;
  if (services.showStoreView) services.showStoreView(StoreScreen::MAIN, view);
}

// ExecuteAction passes the same tab name through several tables in a row, so the test for a
// negative view is what keeps the hooks of the other screens quiet.
template <class F>
void Call(const F& hook, int view) {
  if (view >= 0 && hook) hook(view);
}

}  // namespace

const engine::MessageTable* UITab::Messages() const {
  static const auto table = engine::MessageTable::Of<UITab>({{"OnClick", &UITab::OnClick}});
  return &table;
}

void UITab::InitTab() {
  if (engine::Transform* child = transform().Find(BG)) bg = child->gameObject().GetComponent<ui::UISprite>();
  if (engine::Transform* child = transform().Find("lblTab")) lbl = child->gameObject().GetComponent<ui::UILabel>();
  // A sprite on the tab's own object wins over the one on the background child, so this has to
  // follow the lookup of the child.
  if (ui::UISprite* own = GetComponent<ui::UISprite>()) bg = own;
  if (ui::UISprite* sprite = bg.Get()) sprite->SetHeight(50);
  btn = GetComponent<ui::UIButton>();
  if (engine::Transform* up = transform().parent()) parent = up->gameObject().GetComponent<UITabManager>();
  IsActive = false;
}

// A click on the active tab is dropped, so its action does not run again. Code that calls Activate
// directly skips this check.
void UITab::OnClick() {
  if (!IsActive) Activate();
}

void UITab::Activate() {
  ActivateWithoutExecute();
  ExecuteAction();
}

void UITab::ActivateWithoutExecute() {
  SoundManagerWrapper::PlayClickSound();
  IsActive = true;
  SetColor(true);
  if (UITabManager* bar = parent.Get()) bar->DeactivateOthers(*this);
}

void UITab::Deactivate() {
  SetColor(false);
  IsActive = false;
}

void UITab::SetColor(bool active) {
  const engine::Color color = active ? SaveManager::Colors::COLOR_BLACK : SaveManager::Colors::COLOR_WHITE;
  const UITabManager* bar = parent.Get();
  if (ui::UISprite* sprite = bg.Get()) {
    sprite->SetColor(color);
    sprite->MarkAsChanged();
  }
  if (ui::UILabel* label = lbl.Get()) {
    // Both font sizes belong to the bar, so a tab without a bar changes colour but keeps its size.
    if (bar) label->SetFontSize(active ? bar->PressedFontSize : bar->NormalFontSize);
  }
  if (ui::UIButton* button = btn.Get()) {
    // The button keeps a default colour of its own, so it is given the new one as well and its
    // current state is set again.
    button->SetDefaultColor(color);
    button->SetState(button->state(), true);
  }
}

void UITab::SetText(const std::string& text) {
  if (ui::UILabel* label = lbl.Get()) label->SetText(text);
}

// The label's text at the first call is kept as the base, so later calls replace the suffix
// instead of adding to it: "Chat" with " (1)" and then " (2)" reads "Chat (2)".
void UITab::AppendTextToTab(const std::string& text) {
  ui::UILabel* label = lbl.Get();
  if (!label) return;
  if (!origText) origText = label->text();
  label->SetText(*origText + text);
}

void UITab::SetCountryFlag(const std::string& spriteName) {
  if (!isCountryTab) return;
  ui::UISprite* flag = countryFlag.Get();
  if (!flag) return;
  const std::shared_ptr<const ui::UIAtlas>& atlas = flag->atlas();
  const bool known = atlas && atlas->HasSprite(spriteName);
  // A name the atlas lacks hides the flag and leaves the previous sprite name in place.
  flag->gameObject().SetActive(known);
  if (known) flag->SetSpriteName(spriteName);
}

void UITab::ExecuteAction() {
  SoundManagerWrapper::PlayClickSound();
  const std::string& tab = gameObject().name();
  MenuServices& services = MenuServices::Current();
  // The prefix covers a whole set of region tabs; RegionTab, not the name, tells which region to
  // connect to.
  if (tab.starts_with("btnTabRegion")) {
    if (services.reconnectRegion) services.reconnectRegion(RegionTab);
    if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) {
      spinner->Show();
      if (ui::UILabel* wait = spinner->lblWait.Get()) wait->SetText(LocMan::Get("UI_MSG_CONNECTING"));
    }
    if (UITabManager* bar = parent.Get()) {
      if (engine::Transform* up = bar->transform().parent())
        if (PopupWindow* window = up->gameObject().GetComponent<PopupWindow>()) window->Close();
    }
    return;
  }
  if (tab == "btnTabWeapons") return ShowStore(StoreScreenView::WEAPONS);
  if (tab == "btnTabItems") {
    ShowStore(StoreScreenView::ITEMS);
    UITutorialManager::ReportStorePart(Tazmir::Tutorial::TutorialID::IN_MENU_CLICK_SWITCH_TO_ITEMS);
    return;
  }
  if (tab == "btnTabBoosts") return ShowStore(StoreScreenView::BOOSTS);
  if (tab == "btnTabCustomization") return ShowStore(StoreScreenView::CUSTOMIZATION);
  if (tab == "btnTabVIP") return ShowStore(StoreScreenView::VIP);
  Call(services.showLeaderboard,
       ViewOf(tab, {{"btnTabLeaderGlobal", 0}, {"btnTabLeaderCountry", 1}, {"btnTabLeaderFriends", 2}}));
  Call(services.showFriendsList, ViewOf(tab, {{"btnTabFriends", 0}, {"btnTabPending", 1}, {"btnTabFindFriends", 2}}));
  Call(services.showChatWindow,
       ViewOf(tab, {{"btnTabChatGlobal", 0}, {"btnTabChatLocal", 1}, {"btnTabChatPrivate", 2}}));
  Call(services.showProfileStats, ViewOf(tab, {{"btnTabSingleStats", 0}, {"btnTabMultiStats", 1}}));
  Call(services.showAchievementsView, ViewOf(tab, {{"btnTabSingleAchivs", 0}, {"btnTabMultiAchivs", 1}}));
  Call(services.showCustomLobbyView,
       ViewOf(tab, {{"btnTabCustomGames", 0}, {"btnTabFindGame", 1}, {"btnTabCreateGame", 2}}));
  Call(services.showGameResultsView, ViewOf(tab, {{"btnTabOverall", 0}, {"btnTabShop", 1}, {"btnTabMyResults", 2}}));
  const int account = ViewOf(tab, {{"btnTabLogin", 0}, {"btnTabRestorePass", 1}, {"btnTabCreateUser", 2}});
  // The table's numbers are cast straight to the panel's View, so they have to follow the values
  // of that enum.
  if (account >= 0) {
    if (UIUserAccountManager* panel = engine::FindObjectOfType<UIUserAccountManager>(true))
      panel->ShowView(static_cast<UIUserAccountManager::View>(account));
  }
}
