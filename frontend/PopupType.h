#pragma once

// The popup kinds; a window records the kind it was last shown with and its buttons read it.
enum class PopupType {
  CONFIRM_BUY = 0,
  CONFIRM_UPGRADE = 1,
  CONFIRM_UNLOCK = 3,
  CONFIRM_UNLOCK_SLOT = 4,
  CONFIRM_EXIT = 5,
  CONFIRM_RESET_SETTINGS = 6,
  CONFIRM_REWARD = 7,
  CONFIRM_LOGOUT = 8,
  LVL_REQUIRED = 9,
  LVL_REACHED = 10,
  EQUIP_PANEL_WEAPONS = 11,
  EQUIP_PANEL_ITEMS = 12,
  EQUIP_PANEL_BOOSTS = 13,
  NOTICE = 14,
  OUTDATED_VERSION = 15,
  DAILY_REWARDS = 16,
  FB_SHARE = 17,
  FB_LIKE = 18,
  HINT = 19,
  REGION = 20,
  NOTICE_CONNECTION_ERROR = 21,
  RECONNECT_POPUP = 22,
};

// What a popup button does; scene data holds each button's kind, the window's kind rules
// overwrite it whenever the window is filled.
enum class PopupButtonType {
  OK = 0,
  CONFIRM_EXIT = 1,
  BUY = 2,
  UPGRADE = 3,
  CANCEL = 4,
  EQUIP_SLOT = 5,
  UNLOCK = 6,
  CLAIM_REWARD = 7,
  TWOX_REWARD = 8,
  RETRY = 9,
  RECONNECT = 10,
  EXIT_RETRY = 11,
};
