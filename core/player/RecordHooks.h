#pragma once

#include "core/items/CoinType.h"

#include <functional>
#include <memory>

namespace Achievements {
class AchievementManager;
}
class BaseItem;
class UserInfo;

// What the player record, the item lists and the characters ask of the subsystems above the
// foundation, which the foundation may not include: the backend client, the mission scenes,
// matchmaking and the store. The game's start-up fills them in; each says what happens while it
// is empty. Process-wide and safe to read from any thread (records are built and saved on
// worker threads).
class RecordHooks {
 public:
  struct Hooks {
    // The backend client's error handler for unusable title data. Empty: only logged.
    std::function<void()> handleBackendError;
    // Pushes the changed save keys to the backend. Empty: the keys wait in the queue.
    std::function<void()> pushChangedKeys;
    // Whether the main menu is the current scene. Empty: the engine's active scene is "MainMenu".
    std::function<bool()> isMainMenu;
    // Tells matchmaking the player's level. Empty: nothing.
    std::function<void(int level)> setMatchmakingLevel;
    // A new achievement holder for a new player record. Empty: the record has none.
    std::function<std::shared_ptr<Achievements::AchievementManager>()> createAchievementManager;
    // The store's completion of a due upgrade, without payment. Empty: nothing is completed.
    std::function<void(UserInfo& player, CoinType coin, const BaseItem& item, bool quick)> completeUpgrade;
  };

  RecordHooks() = delete;

  static void Set(Hooks hooks);
  // A copy, so that a hook runs without any lock held.
  static Hooks Get();

  // The hooks with their empty behaviour.
  static void HandleBackendError();
  static void PushChangedKeys();
  static bool IsMainMenu();
  static void SetMatchmakingLevel(int level);
};
