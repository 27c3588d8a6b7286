#pragma once

#include "core/items/BaseItem.h"
#include "core/items/CoinType.h"
#include "core/items/HUDSlot.h"
#include "core/items/TransactionType.h"
#include "core/items/VirtualItem.h"
#include "core/player/PlayerCharacter.h"
#include "core/widgets/StoreView.h"
#include "frontend/StoreScreenView.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class TweenAlpha;
class UICenterOnChild;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UIWidget;
}  // namespace ui
namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
class EncryptedList;
class IUpgradable;
class UIRankStars;
class UIStats;
class UITabManager;
class PickupInfo;
class PopupSlotItem;
class StoreButton;
class UIRankStars;
class UIStats;
class UIStoreItem;
class UITabManager;
class UserInfo;
class WeaponInfo;
struct MenuServices;
struct PendingPurchase;

// The store and equipment screen: every buy, unlock, ammunition, upgrade and equip button ends
// here. A transaction has two halves, the click (checks, then a confirmation popup) and the
// completion (the popup's button). The completion runs on the main thread as one step: it checks
// the purse and the stored item again, changes the item and takes the price together, so a
// second click on the same confirmation, or a purse that shrank in between, never delivers
// without payment.
class UIStore : public StoreView {
 public:
  // The main menu's part of a payment and the analytics sink. Until the menu sets them, saving
  // writes the record and pushes at once, and nothing is redrawn or sent.
  struct MenuActions {
    std::function<void(UserInfo& player)> saveStats;
    std::function<void()> refreshStats;
    // currency ("Gold"/"Cash"), amount, item type ("Weapons"/"Boosts"/"Items"), item ID
    std::function<void(const std::string&, int, const std::string&, const std::string&)> resourceEvent;
  };
  static void SetMenuActions(MenuActions actions);

  // The player the screens act for: the main menu's current player unless a source is set.
  using PlayerSource = std::function<UserInfo*()>;
  static void SetPlayerSource(PlayerSource source);
  static UserInfo* Player();
  // Player(), kept alive while a worker reads it: the menu replaces its record when its
  // start-up runs again. A record from a player source belongs to that source and is not held.
  static std::shared_ptr<UserInfo> HeldPlayer();

  static constexpr const char* FIRST_WEAPON = "Baretta92";
  static constexpr const char* FIRST_MELEE = "Kabar";
  static constexpr const char* FIRST_PICKUPS = "frag_grenade";
  static constexpr const char* FIRST_BOOST = "infinite_ammo";
  static constexpr const char* FIRST_CUSTOMITEM = "Boonie";
  static constexpr const char* VIP_ITEM = "double_money";

  // The shared price-variant templates, priced 0: time spans only, and pack sizes only. Which
  // pickups offer which variants comes from the inventory data.
  struct SpanVariants {
    VirtualItem HOUR_1, HOUR_24, DAYS_30, DAYS_180, DAYS_365;
  };
  struct AmountVariants {
    VirtualItem AMNT_5, AMNT_10;
  };
  static const SpanVariants& SPANS();
  static const AmountVariants& AMOUNTS();

  bool IsEquipPanel = false;
  bool FreezeUpdate = false;
  engine::Ref<engine::ParticleSystem> UpgradeParticle;
  engine::Ref<UIStoreItem> selItem;
  std::vector<PlayerCharacter> characters;
  std::optional<PlayerCharacter> currentCharacter;

  UIStoreItem* SelectedItem() const { return selItem.Get(); }

  // ---- The card list ----
  // The view the store opens on (the menu's VIP button sets VIP); reset when the store closes.
  static inline std::optional<StoreScreenView> InitialView;
  // The list: its centring, the object the cards are made under (its grid lays them out), its
  // clipping panel, scroll view and tween; taken from the children when the scene leaves them unset.
  engine::Ref<ui::UICenterOnChild> centerChild;
  engine::Ref<engine::GameObject> grid;
  engine::Ref<ui::UIPanel> panel;
  engine::Ref<ui::UIScrollView> baseScrollItem;
  engine::Ref<ui::TweenAlpha> tweenGrid;
  // The holder of the detail panel's action buttons, faded in after a view change.
  engine::Ref<ui::UIWidget> buttons;
  // The screen's fade-in; the component's own alpha tween when unset.
  engine::Ref<ui::TweenAlpha> parentTween;
  engine::Ref<UITabManager> tabs;
  std::string cardTemplate = "RewardCard";
  std::vector<engine::Ref<UIStoreItem>> scrollViewItems;
  std::optional<StoreScreenView> currentView;

  std::optional<StoreScreenView> CurrentView() const { return currentView; }
  UITabManager* Tabs() const { return tabs.Get(); }
  // Weapons by required level, pickups by gold price (one card per price variant),
  // customisation by gold price; then the opening tab.
  void FillScrollView();
  UIStoreItem* AddItem(const ItemPtr& item, const std::optional<VirtualItem>& variant);
  // Shows the cards of a view, selects its default card, lays the list out again and, 0.9 s
  // later, centres it; the view counts as shown only then. The same view again does nothing.
  engine::Routine ShowView(StoreScreenView view);
  // ShowView after 1 s.
  engine::Routine ShowViewCoroutine(StoreScreenView view);
  // Centres the list on the card of an item.
  void CenterOnObject(const std::string& itemID);
  // Centres the list on a card and replays the list's tween.
  void CenterOnObject(engine::Transform& target);
  // The cards on show, in list order.
  std::vector<UIStoreItem*> VisibleCards() const;
  static const char* DefaultCard(StoreScreenView view);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // ---- The 3D preview ----
  // The models' parent (one model per item, named by item ID) and its child that is no model.
  engine::Ref<engine::GameObject> WeaponAnchor;
  engine::Ref<engine::GameObject> Rotate;
  std::optional<std::vector<engine::Ref<engine::GameObject>>> weaponObjects;
  // The item whose model the preview shows.
  std::string showWeaponModel;
  engine::Ref<engine::GameObject> currentWeaponModel;
  // A popup or another panel covers the screen: the models stay hidden.
  bool hasOverlay = false;
  // The large icon shown in place of a model (boosts and VIP).
  engine::Ref<ui::UISprite> weaponIconBig;
  void HideCurrentWeaponModel();
  void HideAllWeaponModels();
  void SetOverlay(bool covered) { hasOverlay = covered; }
  // Shows the model of showWeaponModel (hidden under an overlay) and hides the others.
  void UpdateWeaponModel();

  // ---- The detail panel ----
  engine::Ref<StoreButton> btnBuyWithCash, btnBuyWithGold, btnBuyAmmo, btnBuyInfinite, btnUpgrade, btnCompleteUpgrade;
  engine::Ref<ui::UILabel> lblWeapon, lblDesc, lblOwned;
  engine::Ref<ui::UISprite> sprAmmo;
  // Six statistic rows and ten rank stars.
  engine::Ref<UIStats> stats;
  engine::Ref<UIRankStars> rank;
  // Prices, level locks, upgrade timers, stats, rank and expiry of the selected card, from the
  // item cache; run after every frame's updates.
  void RefreshList();
  // The cards' level locks (store) or equipped marks (equipment panel), from the item cache.
  void RefreshItems();
  std::string GetTitle(const UIStoreItem& card, const PickupInfo& item) const;
  int GetPriceForVirtualItem(int basePrice, const UIStoreItem& card, const PickupInfo& item) const;
  static int GetUpgradeValueIncrease(float value, double multiplier);

  // StoreView
  void SetSelected(UIStoreItem* card) override;
  void PlayMovingSound() override;

  // The selected card's item, a fresh copy from the inventory, else from the customisation list.
  ItemPtr GetCurrentItem() const;

  // ---- Clicks ----
  // A store button's click in the main menu (sounds, tutorial reports, level lock, dispatch).
  static void OnStoreButtonClick(StoreButton& button);
  // Clicks outside the main menu (the in-match shop's cards) go to this handler, which the
  // match results panel fills at start-up.
  static void SetOutsideMenuHandler(std::function<void(StoreButton&)> handler);
  void PerformTransaction(engine::Transform* button, TransactionType kind);
  void UnlockItem(CoinType coin, bool isUnlocking, engine::Transform* button);
  void BeginBuyCustomItem(engine::Transform* button, CoinType coin);
  void BeginBuyItem(engine::Transform* button, CoinType coin, const PickupInfo& item, const UIStoreItem* card);

  // ---- Completions (the confirmation's BUY) ----
  // Dispatches a confirmed purchase; a confirmation that was already completed is ignored.
  void CompletePurchase(const PendingPurchase& purchase);
  bool CompleteUnlock(CoinType coin, const BaseItem& item, engine::Transform* button, int price);
  bool BuyAmmo(const WeaponInfo& weapon, engine::Transform* button, int amount, int price);
  bool FinishBuyItem(engine::Transform* button, CoinType coin, const PickupInfo& item, engine::TimeSpan span, int price,
                     int amount);

  // ---- The item cache ----
  // Copies of every inventory item followed by every customisation item. The detail refreshes
  // read it instead of the stored lists, and rebuild it on a worker when it is absent or the
  // player's inventory-modified flag is raised.
  std::shared_ptr<const ItemList> itemsCache;
  bool isRefreshing = false;
  // True when the cache must be rebuilt before a refresh can read it (a rebuild is requested).
  bool CacheNeedsRefresh();
  ItemPtr FindCached(const std::string& id) const;
  void RefreshCache();
  // The copy at once, on the main thread.
  void OpCacheRefresh();
  // A nested routine: copies on a worker, replaces the cache on the main thread.
  engine::Routine RebuildCache();

  // ---- Equipment panel (the instance with IsEquipPanel) ----
  // The equipment instance's steps of enabling, of showing a view and of the frame's end.
  void EnableEquipPanel();
  void ShowEquipView(StoreScreenView view);
  void LateUpdateEquip();
  // A view change of this panel: the refill, the default card, then the centring on the first
  // card, which ends with the view recorded as shown.
  engine::Routine EquipViewRoutine(StoreScreenView view);
  engine::RoutineHandle equipViewRoutine;

  // The object holding the panel's quick-bar slot cells, and the cells lit for the view on show.
  engine::Ref<engine::GameObject> SlotItems;
  std::vector<engine::Ref<PopupSlotItem>> slotItems;
  // WeaponAnchor, Rotate, weaponObjects, hasOverlay, stats and rank are the store's (above):
  // here the anchor holds the head-wear models.

  // Rebuilds the item cache on a worker, then fills every active slot cell under parent with
  // what its slot holds, and hides the spinner.
  engine::Routine PopulateCollection(engine::Ref<engine::GameObject> parent);
  // The cards of a view, rebuilt: one per item of the list, in list order.
  void FillEquipView(const ItemList& list);
  // The items a view lists, freshly read from the player's stored lists.
  ItemList GetEquipViewItems(StoreScreenView view) const;
  void HighlightSlotItems(std::optional<StoreScreenView> view);
  // The details of the selected card and the character on show; run after every frame's updates.
  void RefreshEquip();
  void ShowHint();
  // The first sprite named "lock" in the object's hierarchy, inactive ones included.
  static ui::UISprite* FindLockIcon(engine::GameObject& object);
  // The selected card's item as found in the list; items receives the list's fresh copy.
  ItemPtr GetCurrentItem(const EncryptedList& list, ItemList& items) const;
  // The menu's hooks into this panel that its slot cells use (selected item, character, refill);
  // hooks already set are kept.
  static void FillEquipServices(MenuServices& services);

  // ---- Characters and slots ----
  // The equipment panel's character on show: name, lock overlay and price.
  engine::Ref<ui::UILabel> lblCharacterName;
  engine::Ref<engine::GameObject> lockedCharacterObj;
  engine::Ref<ui::UILabel> lblCharUnlockPrice;
  int characterIndex = 0;
  // One 3D model per character, named by its IconName, and the head-wear copy worn by the one
  // on show (with the ID of the item it copies).
  std::vector<engine::Ref<engine::GameObject>> characterModels;
  engine::Ref<engine::GameObject> currentEquipObj;
  std::string currentEquipID;
  // Loads the characters and shows the player's active one (the first active and unlocked; else
  // the first unlocked, else the first); browsing goes on from there.
  void InitCharacter();
  void ShowCharacterModel(const PlayerCharacter& character);
  // Browse the characters; an unlocked one becomes the player's active character.
  void NextCharacter();
  void PreviousCharacter();
  void UnlockCharacter();
  bool CompleteCharacterUnlock(const PlayerCharacter& character);
  // The model of the character on show; none before one is chosen.
  engine::GameObject* GetActiveCharacterModel() const;
  void HideAllCharacters();
  // Wears a copy of the item's model on the character on show, placed as the character's
  // placement table says; the previous copy and any worn part go.
  void ShowCustomization(const BaseItem& item);
  // Only the price check: nothing in the game unlocks a quick-bar slot.
  bool BeginUnlockSlot(PopupSlotItem* slot);
  void CompleteSlotUnlock(int price);

  // Equips (or unequips) the current item in its slot, in its own stored list, and saves.
  void Equip(bool equip);
  // Where an item goes when it is unlocked or bought; NOT_EQUIPPED for items that have no slot.
  static HUDSlot AutoEquipSlot(const BaseItem& item);

  // ---- Upgrades ----
  void BeginUpgradeTimer(CoinType coin, const BaseItem& item, engine::Transform* button);
  // Raises the item's rank by one and ends its timer. A weapon's next upgrade then waits for the
  // player's level + 2 and counts toward its upgrade achievement. quick: pays the upgrade price
  // in coin; otherwise saves and tells the player the upgrade finished.
  void CompleteUpgrade(UserInfo& player, CoinType coin, const BaseItem& item, bool quick);
  static bool CheckMaxLevelReached(const IUpgradable& item);
  void EmitUpgradeParticle();

  // ---- Payment ----
  // Takes the amount from the player's purse, saves and redraws; the transaction sound when asked.
  void SubtractSaveStats(UserInfo& player, CoinType coin, int amount, bool playSound);
  void SubtractSaveStats(CoinType coin, int amount, bool playSound = true);
  // Adds to the purse and redraws; does not save.
  void AddSaveStats(CoinType coin, int amount, bool playSound);
  void SaveStats(UserInfo& player);
  void SaveStats();
  void RefreshStats();
  void ShowNotEnoughPopup(CoinType coin, int amount);

  // The floating "-price" with the coin's icon at the pressed button.
  static void FloatPrice(engine::Transform* button, CoinType coin, int price);
  // A floating text with the coin's icon at the anchor ("+2000" for a reward).
  static void FloatCurrency(engine::Transform* anchor, CoinType coin, std::string text);

 private:
  void UpgradeClick(UserInfo& player, const BaseItem& item, engine::Transform* button);
  void CompleteUpgradeGoldClick(UserInfo& player, const BaseItem& item, engine::Transform* button);
  void AmmoClick(UserInfo& player, const BaseItem& item, engine::Transform* button);
  // The purse check of every paying path: the not-enough notice on a shortfall.
  bool CheckPurse(UserInfo& player, CoinType coin, int price);
  engine::Routine CacheRefreshRoutine();
  engine::RoutineHandle t;
  // The record's inventory version itemsCache was copied at.
  std::uint64_t cachedVersion_ = 0;
  // Every card of the list passes the list's drag start on; one drag plays one sound.
  int movingSoundFrame_ = -1;
  engine::Routine CenterRoutine(engine::Ref<engine::GameObject> target, engine::Ref<UIStoreItem> card,
                                std::optional<StoreScreenView> view);
  engine::Routine ButtonFade();
  // The VIP tab when the store opens on VIP, else the default tab; the tab starts ShowView.
  void ActivateInitialTab();
  void ShowDetails(const BaseItem& item, UIStoreItem& card, UserInfo& player);
  // The models under WeaponAnchor, collected once: every object whose parent is named like the
  // anchor, except the anchor's Rotate child.
  void CollectWeaponObjects();
  // Models are matched to item IDs as the content's authors typed them: case and surrounding
  // blanks aside.
  static bool SameModelName(std::string_view modelName, std::string_view itemID);
  void HideStats();
  void ReportTutorial(const std::string& itemID) const;
  void ResourceEvent(CoinType coin, int amount, const std::string& type, const std::string& id);

  std::weak_ptr<BaseItem> lastCompleted_;
};
