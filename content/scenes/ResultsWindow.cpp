/*
 * Assembles the mission results popup under the popup manager's object, points the window's fields
 * at the widgets it makes, and hands the finished window both to the manager and to the caller.
 */
#include "content/scenes/ResultsWindow.h"

#include "content/scenes/UiKit.h"
#include "engine/GameObject.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

PopupWindow& BuildResultsWindow(PopupManager& popups) {
  PopupWindow& window = UiKit::Window(popups.gameObject(), "PopupFinished", false);
  // The collider and the button sit on the window object itself, so the 1280 by 720 area takes
  // clicks and not just the complete button.
  window.gameObject().AddComponent<ui::UIBoxCollider>().size = {1280, 720, 0};
  window.gameObject().AddComponent<ui::UIButton>();
  window.lblMission = UiKit::Label(window.gameObject(), "lblMission");
  window.sprLeftIconCompl = UiKit::Empty(window.gameObject(), "sprLeft").AddComponent<ui::UISprite>();
  window.sprRightIconCompl = UiKit::Empty(window.gameObject(), "sprRight").AddComponent<ui::UISprite>();
  window.vip1 = UiKit::Empty(window.gameObject(), "vip1");
  window.vip2 = UiKit::Empty(window.gameObject(), "vip2");
  window.lblMoneyFound = UiKit::Label(window.gameObject(), "lblMoneyFound");
  window.lblGoldReward = UiKit::Label(window.gameObject(), "lblGoldReward");
  window.lblMissionReward = UiKit::Label(window.gameObject(), "lblMissionReward");
  window.lblXpReward = UiKit::Label(window.gameObject(), "lblXpReward");
  window.lblZombies = UiKit::Label(window.gameObject(), "lblZombies");
  window.btnComplete = UiKit::Button(window.gameObject(), "btnComplete", "OK");
  // The manager gets the window last, when its fields are already filled.
  popups.PopupFinished = window;
  return window;
}
