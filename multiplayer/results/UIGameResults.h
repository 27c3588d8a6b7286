#pragma once

#include "core/Singleton.h"
#include "core/items/CoinType.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}
namespace ui {
class HUDText;
class UILabel;
}  // namespace ui
class CountdownTimer;
class HUDButton;
class PickupInfo;
class PlayerManager;
class StoreButton;
class UIMultiplayerStatsPanel;
class UIScoreItem;
class UIStoreItem;
class UITabManager;
class UITweenNumber;
class WeaponBehavior;
class WeaponInfo;

// The match's pause and results panel. While the round runs it is the pause screen
// (scoreboard, in-match shop, options, resume, leave, team switch); after the round it shows the
// scoreboard with the winner and the player's own results counting up, saves the match's
// rewards, and then leads to the next game or back to the menu.
class UIGameResults : public Singleton<UIGameResults> {
 public:
  enum class View { Stats = 0, Shop = 1, Results = 2 };

  static constexpr float NEXT_GAME_SECONDS = 15.0f;
  static constexpr std::string_view INFINITE_AMMO = "infinite_ammo";
  // Past this many rounds a weapon takes no more ammunition.
  static constexpr int MAX_AMMO = 900;
  static constexpr int ITEM_BUY_AMOUNT = 10;
  // The in-match shop's cards by index.
  enum Card { CARD_INFINITE_AMMO = 0, CARD_AMMO_1 = 1, CARD_AMMO_2 = 2, CARD_ITEM_1 = 3, CARD_ITEM_2 = 4 };

  bool IsPauseActive = false;
  View curView = View::Stats;
  engine::Ref<PlayerManager> pm;
  bool resultsAlreadyGenerated = false;
  engine::Ref<CountdownTimer> timer;
  std::shared_ptr<PickupInfo> inf;

  // Scene references.
  engine::Ref<engine::GameObject> container;
  engine::Ref<UITabManager> tabs;
  engine::Ref<ui::UILabel> lblTitle;
  engine::Ref<engine::GameObject> cntOverallView, cntResultsView, cntShop, cntTeamView, cntSingleView;
  engine::Ref<engine::GameObject> cntTotalScores, customGameNotice, vipAd;
  engine::Ref<UITweenNumber> lblTotalScore, lblTotalCash, lblBoostedScore, lblBoostedCash;
  std::vector<engine::Ref<UIScoreItem>> scoreItems;
  std::vector<engine::Ref<UIStoreItem>> storeItems;
  engine::Ref<ui::UILabel> lblCash, lblGold;
  engine::Ref<ui::HUDText> hudText;
  engine::Ref<ui::UILabel> lblCountdownNextGame;
  engine::Ref<engine::GameObject> btnNetowrkResume, btnNetworkLeaveGame, btnCompleteNetworkGame, btnExitToMenu,
      btnOptions, btnSwitchTeamFree, btnSwitchTeamPaid;
  // The scoreboards: the two of the team view (blue first, then red) and the one of the single view.
  engine::Ref<UIMultiplayerStatsPanel> teamBluePanel, teamRedPanel, singlePanel;

  void ShowView(View view);
  void Hide();
  void ShowOverall();
  void ShowMyResults();
  void ShowAdGame();
  // Whether a draw from 0 to 100 shows an ad at this chance (percent).
  static bool AdDrawShows(int draw, int chance);
  void StartNewGame();
  void StartCountdown();

  // Button handlers.
  void Resume();
  void Leave();
  void Complete();
  void NextGame();
  void SwitchTeamFree();
  void SwitchTeamPaid();
  void ShowOptions();

  // ---- In-match shop ----
  engine::Routine SetUpShop();
  void SetWeapon(UIStoreItem& card, WeaponBehavior* weapon, const std::shared_ptr<WeaponInfo>& item);
  void SetItem(UIStoreItem& card, HUDButton& button);
  void AddItemCoroutine(engine::Transform* button, const std::string& itemId, HUDButton* hudButton);
  void BuyAmmoCoroutine(engine::Transform* button, const std::string& weaponId);
  engine::Routine SaveOnPurchase();
  // The currency and price of one purchase of a quick-bar or timed item: gold when the item has a
  // gold price, else cash. The card shows what this charges.
  static CoinType ItemCoin(const PickupInfo& item);
  static int ItemUnitPrice(const PickupInfo& item);
  // A shop click from a card's buy button.
  static void OnShopButton(StoreButton& button);
  // Whether a purchase is between its first check and its payment.
  bool IsPurchasing() const { return purchasing_; }

  // The results' save and its steps as they ran ("worker: ..." / "main: ..."), for logs and tests.
  const std::vector<std::string>& SaveSteps() const { return saveSteps_; }
  bool SaveFinished() const { return saveFinished_; }

  // Points the menus' results view and the popup manager's network pause at the scene's panel.
  static void InstallServices();

  void Awake() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine FadeResults();
  engine::Routine SaveResults();
  engine::Routine AddItem(engine::Transform* button, std::string itemId, engine::Ref<HUDButton> hudButton);
  void BuyAmmo(engine::Transform* button, const std::string& weaponId);
  engine::Routine SaveInv();
  void ShowOnly(engine::GameObject* shown);
  void RefreshCurrencies();
  void FloatPrice(engine::Transform* button, CoinType coin, int price);
  void Step(std::string step, bool worker);
  bool RoundEnded() const;
  bool IsCustomRoom() const;
  bool IsTeamMode() const;

  std::vector<std::string> saveSteps_;
  bool saveFinished_ = false;
  bool countdownSubscribed_ = false;
  bool purchasing_ = false;
};
