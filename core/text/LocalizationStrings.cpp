/*
 * Gives each prompt text its own function, whose name is also its key. The lookup runs on every
 * call, so a reloaded table shows at once, and a missing key gives LocMan's "not found" text.
 */
#include "core/text/LocalizationStrings.h"

#include "core/text/LocMan.h"

std::string LocalizationStrings::MSG_FB_LIKE() { return LocMan::Get("MSG_FB_LIKE"); }
std::string LocalizationStrings::MSG_FB_LIKE_MORE() { return LocMan::Get("MSG_FB_LIKE_MORE"); }
std::string LocalizationStrings::MSG_FB_SHARE() { return LocMan::Get("MSG_FB_SHARE"); }
std::string LocalizationStrings::MSG_FB_SHARE_MORE() { return LocMan::Get("MSG_FB_SHARE_MORE"); }
std::string LocalizationStrings::MSG_FB_SHARE_POST_1() { return LocMan::Get("MSG_FB_SHARE_POST_1"); }
std::string LocalizationStrings::BTN_FB_SHARE() { return LocMan::Get("BTN_FB_SHARE"); }
std::string LocalizationStrings::BTN_FB_LIKE() { return LocMan::Get("BTN_FB_LIKE"); }
std::string LocalizationStrings::BTN_LATER() { return LocMan::Get("BTN_LATER"); }
