#pragma once

#include "core/Singleton.h"

// The social buttons of the menus. This build carries the support e-mail.
class UISocialManager : public Singleton<UISocialManager> {
 public:
  // Opens an e-mail to the support address (a setting) with a diagnostic block.
  static void RedirectToSupport();
};
