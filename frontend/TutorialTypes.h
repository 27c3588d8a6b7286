#pragma once

#include <optional>
#include <string_view>

namespace Tazmir::Tutorial {

// The member's name is what the save key "cur_tut_step" holds.
enum class TutorialID {
  IN_MENU_INTRO_PLOT = 0,
  IN_MENU_BEGIN_MISSION = 1,
  IN_MENU_FIGHT = 2,
  IN_GAME_SWIPE_SCREEN = 3,
  IN_GAME_INTRO = 4,
  IN_GAME_SHOOT = 5,
  IN_GAME_RELOAD = 6,
  IN_GAME_HEALTH = 7,
  IN_GAME_BUY_AMMO = 8,
  IN_GAME_KILL_ALL_OUTRO = 9,
  IN_MENU_CLICK_STORE_BTN = 10,
  IN_MENU_SCROLL_TO_WEAPON = 11,
  IN_MENU_UNLOCK_BUY = 12,
  IN_MENU_UPGRADE = 13,
  IN_MENU_CLICK_EQUIP = 14,
  IN_MENU_CLICK_SLOT = 15,
  IN_MENU_CLICK_OK_EQUIP_WINDOW = 16,
  IN_MENU_CONFIRM_EQUIP = 17,
  IN_MENU_CLICK_BUY_AMMO = 18,
  IN_MENU_CLICK_SWITCH_TO_ITEMS = 19,
  IN_MENU_SCROLL_TO_GRENADE = 20,
  IN_MENU_CLICK_BACK = 21,
  IN_MENU_CONFIRM_BUY = 22,
  FINISH_TUTORIAL = 23,
};

enum class RequiredAction { CLICK_ITEM = 0, SWIPE = 1, TAP = 2, TIMED = 3, NOTHING = 4, OTHER = 5 };
enum class TutorialMessageLocation { TOP = 0, BOTTOM = 1, MIDDLE = 2 };
enum class TutorialBackgroundMode { HIDDEN = 0, FULL = 1, HALF = 2 };

std::string_view ToName(TutorialID id);
// Case-insensitive; nullopt for a text that names no member.
std::optional<TutorialID> ParseTutorialID(std::string_view text);

}  // namespace Tazmir::Tutorial
