/*
 * Declares static accessors that return each text by value, so callers need not spell out keys;
 * the class cannot be instantiated.
 */
#pragma once

#include <string>

// The texts of the social-sharing prompts.
class LocalizationStrings {
 public:
  LocalizationStrings() = delete;

  static std::string MSG_FB_LIKE();
  static std::string MSG_FB_LIKE_MORE();
  static std::string MSG_FB_SHARE();
  static std::string MSG_FB_SHARE_MORE();
  static std::string MSG_FB_SHARE_POST_1();
  static std::string BTN_FB_SHARE();
  static std::string BTN_FB_LIKE();
  static std::string BTN_LATER();
};
