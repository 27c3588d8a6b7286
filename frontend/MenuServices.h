#pragma once

#include "core/items/BaseItem.h"
#include "core/items/CoinType.h"
#include "core/player/Reward.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/TimeSpan.h"
#include "frontend/StoreScreenView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlayerCharacter;
class UserInfo;

// The store operation a confirmation window holds until its BUY button is pressed.
struct PendingPurchase {
  CoinType Coin = CoinType::CASH;
  std::shared_ptr<BaseItem> Item;
  engine::Transform* Anchor = nullptr;
  int Price = 0;
  int Amount = 0;
  engine::TimeSpan Span;
  bool IsBuyingAmmo = false;
  bool IsUnlockingItem = false;
};

// What the menus ask of the subsystems above them (store, social, chat, matchmaking, ads,
// analytics). The game's start-up fills them in for the running engine; a hook left empty is
// skipped (queries give their stated empty answer).
struct MenuServices {
  // --- Store screens ---
  std::function<void(StoreScreen, bool covered)> setStoreOverlay;
  std::function<std::optional<StoreScreenView>(StoreScreen)> storeView;  // empty: none
  std::function<void(StoreScreen, StoreScreenView)> showStoreView;
  std::function<void(StoreScreenView)> setInitialView;
  std::function<void(bool)> setFreezeUpdate;
  std::function<void()> hideCurrentWeaponModel;
  std::function<void(engine::Transform&)> centerOnObject;
  // Centres the store's list on the card of an item id (the briefing's recommended weapon).
  std::function<void(const std::string& itemId)> centerOnItem;
  std::function<void(const PendingPurchase&)> completePurchase;    // the confirmed BUY
  std::function<void(CoinType, const BaseItem&, engine::Transform*)> beginUpgradeTimer;
  std::function<void(const PlayerCharacter&)> completeCharacterUnlock;
  std::function<int(const BaseItem&, CoinType)> upgradePrice;       // empty: 0
  // The item of the selected card of that store screen.
  std::function<std::shared_ptr<BaseItem>(StoreScreen)> selectedEquipItem;
  std::function<void()> initCharacter;
  std::function<void()> populateSlots;                              // refills the view's slot cells
  std::function<void()> saveStoreStats;

  // --- Daily rewards (the list's rules and storage belong to the store) ---
  std::function<bool(engine::DateTime lastClaim)> dailyShouldGet;   // empty: 24 h of game clock
  std::function<std::vector<Reward>()> dailyCurrent;
  std::function<std::vector<Reward>()> dailyGenerate;
  std::function<std::optional<Reward>()> dailyLastReward;

  // --- VIP time ---
  std::function<bool()> vipActive;                                  // empty: false
  std::function<void()> vipUpdateItem;

  // --- Ads and analytics ---
  std::function<bool(const std::string& key, int minutes)> adShouldShow;  // empty: false
  std::function<void(const std::string& key)> adShowInterstitial;
  std::function<void()> adShowRewardedDaily;
  std::function<void(const std::string& event, std::optional<float> value)> designEvent;
  std::function<void(const std::string& event, const std::string& value)> designEventText;
  // A solo mission's end: completed or failed, its map, the difficulty's name and the title of
  // its quest type.
  std::function<void(bool completed, const std::string& map, const std::string& difficulty,
                     const std::string& questType)>
      progressionEvent;

  // --- Achievements ---
  std::function<int(UserInfo&)> uncollectedAchievements;            // empty: 0
  std::function<void(UserInfo&, int amount, bool kills)> debugAchievementProgress;

  // --- Social, chat, leaderboards, player card ---
  std::function<int()> pendingFriendRequests;                       // empty: 0
  std::function<void(engine::GameObject* friendsPanel)> connectServices;  // friends, chat, rooms
  std::function<void()> openFriendsPanel;
  std::function<void(int view)> showFriendsList;                    // FriendList 0, Requests 1, Find 2
  std::function<void(int view)> showChatWindow;                     // Global 0, Local 1, Private 2
  std::function<void(int view)> showLeaderboard;                    // Global 0, Country 1, Friends 2
  std::function<void(int view)> showProfileStats;                   // LOCAL 0, NETWORK 1
  std::function<void()> showOwnPlayerCard;
  std::function<void(int view)> showAchievementsView;               // LOCAL 0, NETWORK 1
  std::function<void()> debugCloudStats;
  std::function<void()> debugFriendRequest;

  // --- Multiplayer ---
  std::function<bool()> wasDisconnected;                            // empty: false
  std::function<std::string()> lastRoomId;
  std::function<void()> showLobby;
  std::function<void(int view)> showCustomLobbyView;                // Games 0, Find 1, Create 2
  std::function<void(int view)> showGameResultsView;                // Stats 0, Shop 1, Results 2
  std::function<void(int region)> reconnectRegion;
  std::function<int()> currentRegion;
  std::function<std::string(int region)> regionKey;
  std::function<void()> rejoinLastRoom;
  // Whether the match being loaded is the next game of a series (the loading screen loads
  // it outside the menu too); empty: false.
  std::function<bool()> isNextGame;
  std::function<void()> leaveNetworkGame;
  std::function<void()> setExiting;

  // --- The mission scene ---
  std::function<bool()> isNetworkGame;                              // empty: false
  std::function<void()> exitToMainMenu;
  std::function<void(bool failed)> invokeMissionEnd;
  std::function<void()> selectNoWeapon;
  // The local player's input freezes (controls, fire, reload, buy-ammo) and the look's swipe
  // counting; both are skipped outside a mission.
  std::function<void(bool controls, bool fire, bool reload, bool buyAmmo)> setFreezes;
  std::function<void(bool counting)> setCountRotation;

  // The services of the running engine (each engine starts with none).
  static MenuServices& Current();
};
