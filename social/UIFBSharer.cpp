/*
 * Fills and handles one popup that serves two requests, sharing the game and liking its page.
 * CurrentPopup has to be set before the object is enabled, because OnEnable chooses the texts and
 * the icon from it. Each button stores a flag through SaveManager for its choice and then closes
 * the popup through Hide after a short delay.
 */
#include "social/UIFBSharer.h"

#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "frontend/MenuManager.h"
#include "social/AnalyticsManager.h"
#include "social/Delayed.h"
#include "social/UISocialManager.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace {

void SetText(const engine::Ref<ui::UILabel>& label, const std::string& text) {
  if (ui::UILabel* l = label.Get()) l->SetText(text);
}

// Gives 0 when the menu, its player or the player's totals are not there yet, so the popup text
// can always be built.
std::uint64_t SoloMissionsWon() {
  const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (!menu || !menu->CurrentPlayer || !menu->CurrentPlayer->Totals) return 0;
  return menu->CurrentPlayer->Totals->GetStatInt(GameType::LOCAL, "tot_missions_won");
}

}  // namespace

void UIFBSharer::OnEnable() {
  const bool share = CurrentPopup == PopupType::FB_SHARE;
  if (share) {
    SetText(lblTitle, LocMan::Get("MSG_FB_SHARE"));
    SetText(lblMessage, TextFormat::Format(LocMan::Get("MSG_FB_SHARE_MORE"), {std::to_string(SoloMissionsWon())}));
    SetText(lblBtnPositive, LocMan::Get("BTN_FB_SHARE"));
  } else if (CurrentPopup == PopupType::FB_LIKE) {
    SetText(lblTitle, LocMan::Get("MSG_FB_LIKE"));
    SetText(lblMessage, LocMan::Get("MSG_FB_LIKE_MORE"));
    SetText(lblBtnPositive, LocMan::Get("BTN_FB_LIKE"));
  }
  // One of the two icons is switched on and the other off, since both calls use the same flag.
  if (ui::UISprite* icon = sprIconShare.Get()) icon->gameObject().SetActive(share);
  if (ui::UISprite* icon = sprIconLike.Get()) icon->gameObject().SetActive(!share);
  SetText(lblBtnLater, LocMan::Get("BTN_LATER"));
}

void UIFBSharer::DoSocialAction() {
  if (CurrentPopup == PopupType::FB_SHARE) {
    AnalyticsManager::NewDesignEvent("FB Share Clicked");
    AnalyticsManager::NewWarningEvent("FB Share Clicked");
    const std::string dialog = engine::Settings::GetString(SHARE_DIALOG_SETTING);
    // With no dialog address set, no page opens, yet the click is still saved and the popup
    // closes. The address must come without a query of its own, because "?app_id=" is put right
    // behind it. Both values are escaped so that characters such as '&' cannot split the query.
    if (!dialog.empty())
      engine::Application::OpenURL(dialog + "?app_id=" + Helpers::MyEscapeURL(engine::Settings::GetString(SHARE_APP_ID_SETTING)) +
                                   "&display=popup&href=" +
                                   Helpers::MyEscapeURL(engine::Settings::GetString(STORE_PAGE_SETTING)));
    SaveManager::SetBool("fb_share_clicked", true);
  } else if (CurrentPopup == PopupType::FB_LIKE) {
    AnalyticsManager::NewDesignEvent("FB Like Clicked");
    AnalyticsManager::NewWarningEvent("FB Like Clicked");
    if (UISocialManager* social = UISocialManager::Instance()) social->LoadFBPage();
    SaveManager::SetBool("fb_like_clicked", true);
  }
  Hide();
}

void UIFBSharer::Later() {
  SaveManager::SetBool(CurrentPopup == PopupType::FB_SHARE ? "fb_share_later" : "fb_like_later", true);
  Hide();
}

void UIFBSharer::Hide() {
  // The delayed step holds a Ref and not this, so it finds nothing and does nothing if the popup
  // is gone by then.
  engine::Ref<engine::GameObject> popup(&gameObject());
  UISocialManager* social = UISocialManager::Instance();
  // The wait runs on the social manager when there is one, and on the popup itself otherwise.
  engine::Component* host = social ? static_cast<engine::Component*>(social) : this;
  host->StartCoroutine(Delayed(HIDE_DELAY, [popup] {
    if (engine::GameObject* object = popup.Get()) object->SetActive(false);
  }));
}

const engine::MessageTable* UIFBSharer::Messages() const {
  static const auto table = engine::MessageTable::Of<UIFBSharer>({
      {"DoSocialAction", &UIFBSharer::DoSocialAction},
      {"Later", &UIFBSharer::Later},
  });
  return &table;
}
