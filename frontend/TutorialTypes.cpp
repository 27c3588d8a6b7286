#include "frontend/TutorialTypes.h"

#include <array>
#include <cctype>

namespace Tazmir::Tutorial {

namespace {

constexpr std::array<std::string_view, 24> kNames{
    "IN_MENU_INTRO_PLOT",      "IN_MENU_BEGIN_MISSION",         "IN_MENU_FIGHT",
    "IN_GAME_SWIPE_SCREEN",    "IN_GAME_INTRO",                 "IN_GAME_SHOOT",
    "IN_GAME_RELOAD",          "IN_GAME_HEALTH",                "IN_GAME_BUY_AMMO",
    "IN_GAME_KILL_ALL_OUTRO",  "IN_MENU_CLICK_STORE_BTN",       "IN_MENU_SCROLL_TO_WEAPON",
    "IN_MENU_UNLOCK_BUY",      "IN_MENU_UPGRADE",               "IN_MENU_CLICK_EQUIP",
    "IN_MENU_CLICK_SLOT",      "IN_MENU_CLICK_OK_EQUIP_WINDOW", "IN_MENU_CONFIRM_EQUIP",
    "IN_MENU_CLICK_BUY_AMMO",  "IN_MENU_CLICK_SWITCH_TO_ITEMS", "IN_MENU_SCROLL_TO_GRENADE",
    "IN_MENU_CLICK_BACK",      "IN_MENU_CONFIRM_BUY",           "FINISH_TUTORIAL",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view ToName(TutorialID id) {
  const auto index = static_cast<std::size_t>(id);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<TutorialID> ParseTutorialID(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (EqualsIgnoreCase(kNames[i], text)) return static_cast<TutorialID>(i);
  return std::nullopt;
}

}  // namespace Tazmir::Tutorial
