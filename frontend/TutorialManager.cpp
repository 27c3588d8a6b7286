#include "frontend/TutorialManager.h"

namespace Tazmir::Tutorial {

namespace {

using ID = TutorialID;
using A = RequiredAction;
using L = TutorialMessageLocation;
using M = TUTORIAL_MESSAGES;

TutorialItem Step(ID id, std::string_view object, A action, std::string_view message, L location = L::TOP) {
  TutorialItem item;
  item.ID = id;
  item.MessageLocation = location;
  item.GUIItemName = std::string(object);
  item.ActionToComplete = action;
  item.Message = std::string(message);
  return item;
}

}  // namespace

TutorialManager::TutorialManager()
    : Tutorial{
          Step(ID::IN_MENU_INTRO_PLOT, "", A::OTHER, M::PLOT_INTRO_MENU_1, L::MIDDLE),
          Step(ID::IN_MENU_INTRO_PLOT, "", A::OTHER, M::PLOT_INTRO_MENU_2, L::MIDDLE),
          Step(ID::IN_MENU_BEGIN_MISSION, "btnMissionMain", A::CLICK_ITEM, M::BEGIN, L::MIDDLE),
          Step(ID::IN_MENU_FIGHT, "btnFight", A::CLICK_ITEM, M::FIGHT, L::MIDDLE),
          Step(ID::IN_GAME_INTRO, "", A::TIMED, M::INTRO),
          Step(ID::IN_GAME_SWIPE_SCREEN, "", A::SWIPE, M::SWIPE),
          Step(ID::IN_GAME_SHOOT, "btnShoot", A::CLICK_ITEM, M::SHOOT),
          Step(ID::IN_GAME_RELOAD, "btnReload", A::CLICK_ITEM, M::RELOAD),
          Step(ID::IN_GAME_BUY_AMMO, "btnBuyAmmo", A::CLICK_ITEM, M::BUY_AMMO, L::MIDDLE),
          Step(ID::IN_GAME_KILL_ALL_OUTRO, "", A::OTHER, M::KILL_ALL),
          Step(ID::IN_MENU_CLICK_STORE_BTN, "btnStore", A::CLICK_ITEM, M::STORE),
          Step(ID::IN_MENU_SCROLL_TO_WEAPON, TUT_WEAPON_NAME, A::TIMED, M::SELECT),
          Step(ID::IN_MENU_UNLOCK_BUY, "btnBuyCash", A::CLICK_ITEM, M::BUY_ITEM_CASH),
          Step(ID::IN_MENU_CONFIRM_BUY, "btnPositive", A::CLICK_ITEM, M::CONFIRM_BUY),
          Step(ID::IN_MENU_CLICK_EQUIP, "btnEquip", A::CLICK_ITEM, M::EQUIP),
          Step(ID::IN_MENU_CLICK_SLOT, "cntEquipItem 1", A::CLICK_ITEM, M::EQUIP_SLOT),
          Step(ID::IN_MENU_CLICK_OK_EQUIP_WINDOW, "btnPositive", A::CLICK_ITEM, M::CLICK_HERE),
          Step(ID::IN_MENU_CLICK_BUY_AMMO, "btnBuyAmmo", A::CLICK_ITEM, M::BUY_AMMO),
          Step(ID::IN_MENU_CLICK_SWITCH_TO_ITEMS, "btnTabItems", A::CLICK_ITEM, M::ITEMS_SWITCH, L::MIDDLE),
          Step(ID::IN_MENU_SCROLL_TO_GRENADE, TUT_GRENADE_NAME, A::TIMED, M::BUY_GRENADE),
          Step(ID::IN_MENU_UNLOCK_BUY, "btnBuyGold", A::CLICK_ITEM, M::BUY_ITEM_CASH),
          Step(ID::IN_MENU_CLICK_EQUIP, "btnEquip", A::CLICK_ITEM, M::EQUIP),
          Step(ID::IN_MENU_CLICK_SLOT, "cntEquipItem 2", A::CLICK_ITEM, M::EQUIP_SLOT),
          Step(ID::IN_MENU_CLICK_OK_EQUIP_WINDOW, "btnPositive", A::CLICK_ITEM, M::CLICK_HERE),
          Step(ID::IN_MENU_CLICK_BACK, "btnCloseStore", A::CLICK_ITEM, M::BACK_TO_ACTION, L::MIDDLE),
          Step(ID::IN_MENU_BEGIN_MISSION, "btnMissionMain", A::CLICK_ITEM, M::BEGIN, L::MIDDLE),
          Step(ID::IN_MENU_FIGHT, "btnFight", A::CLICK_ITEM, M::FIGHT, L::MIDDLE),
          Step(ID::FINISH_TUTORIAL, "", A::NOTHING, M::FIGHT),
      } {}

}  // namespace Tazmir::Tutorial
