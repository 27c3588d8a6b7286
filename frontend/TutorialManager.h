#pragma once

#include "frontend/TutorialItem.h"

#include <string_view>
#include <vector>

namespace Tazmir::Tutorial {

struct TUTORIAL_MESSAGES {
  static constexpr std::string_view PLOT_INTRO_MENU_1 =
      "Failed military experiment unleashed a global catastrophe - a deadly biological weapon that turned nearly all "
      "of humanity into bloodthirsty creatures. ";
  static constexpr std::string_view PLOT_INTRO_MENU_2 =
      "The only thing left is to fight for survival and try to rebuild a lost civilization.";
  static constexpr std::string_view BEGIN = "Click here to select the mission.";
  static constexpr std::string_view FIGHT = "Let's kill some zombies!";
  static constexpr std::string_view INTRO =
      "Looks like there's some zombies in this abandoned hospital. We need to get rid of them before we proceed.";
  static constexpr std::string_view SWIPE = "Swipe the area on left side of the screen to aim.";
  static constexpr std::string_view SHOOT = "Shoot the zombie in the head.";
  static constexpr std::string_view RELOAD = "Click to reload your weapon.";
  static constexpr std::string_view BUY_AMMO = "Let's buy some ammo for your new weapon.";
  static constexpr std::string_view KILL_ALL = "Kill all remaining zombies. Aim for the head.";
  static constexpr std::string_view STORE = "Open the store.";
  static constexpr std::string_view SELECT = "Let's get a machine gun.";
  static constexpr std::string_view BUY_ITEM_CASH = "Click to buy this item. ";
  static constexpr std::string_view CONFIRM_BUY = "Click to confirm your purchase.";
  static constexpr std::string_view EQUIP =
      "Before you can use an item in battle, don't forget to equip it. Tap the EQUIP button.";
  static constexpr std::string_view EQUIP_SLOT =
      "Tap the selected slot. There are separate slots for firearms, melee weapons and items.";
  static constexpr std::string_view CLICK_HERE = "Click to confirm your choice.";
  static constexpr std::string_view ITEMS_SWITCH = "You can buy grenades, mines and health here.";
  static constexpr std::string_view BUY_GRENADE = "Buy a grenade.";
  static constexpr std::string_view BACK_TO_ACTION = "Let's get back to the action!";
};

// The fixed script of the guided tutorial.
class TutorialManager {
 public:
  static constexpr std::string_view TUT_WEAPON_NAME = "AS_VAL";
  static constexpr std::string_view TUT_GRENADE_NAME = "frag_grenade";

  TutorialManager();

  std::vector<TutorialItem> Tutorial;
};

}  // namespace Tazmir::Tutorial
