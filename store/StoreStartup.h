#pragma once

// Fills the front end's hooks that the store serves (MenuServices: purchases, upgrades,
// character unlock, daily rewards, VIP, ads, achievements) and the store buttons' click
// (GameHooks::storeButtonClicked). The game's start-up calls it once, after the front end's own
// hooks are in place.
class StoreStartup {
 public:
  StoreStartup() = delete;
  static void Install();
};
