/*
 * Checks the store's logic without building the menu: completing upgrades, paying for them,
 * passing on button clicks and reporting a shortage of coins. The fixture fills title data with
 * one gun, one hat and one achievement, and points the global hooks at itself, so popups land in
 * notices and pushed changes in a counter. Player records are created inside the tests, after that
 * setup, and start from its values. Time comes from a fixed clock, which makes upgrade timers
 * exact.
 */
#include "core/items/CustomizationInfo.h"
#include "core/items/EncryptedList.h"
#include "core/GameClock.h"
#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UIStoreItem.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/player/UserInfo.h"
#include "core/items/WeaponInfo.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TestDriver.h"
#include "engine/particles/ParticleSystem.h"
#include "store/AchievementManager.h"
#include "store/StoreHooks.h"
#include "store/StoreText.h"
#include "store/UIIAPManager.h"
#include "store/UIStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using P = Achievements::AchievementRequiredProperty;

// One popup as the hook received it, kept so a test can check both its text and that no other
// popup came up.
struct Notice {
  std::string message;
  std::string title;
};

class UIStoreTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;
  std::vector<Notice> notices;
  int pushes = 0;
  // The clock source reads this member at each call, so timers are measured against this moment
  // and not against the machine's time.
  DateTime now = DateTime(2024, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  UIStore* store = nullptr;

  // Saved state is reset before anything else, so a UserInfo made by a test takes its cash, gold
  // and items from the title data below and not from an earlier test's save.
  UIStoreTest() {
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    // Other tests of this program start the game's content, which points the list at the login.
    Achievements::AchievementManager::SetSources({});
    LocMan::RegisterResource();
    TitleData::Clear();
    TitleData::Set("cash", "8000");
    TitleData::Set("gold", "100");
    TitleData::Set("health", "300");
    auto gun = std::make_shared<WeaponInfo>();
    gun->ID = "ak47";
    gun->Name = "AK-47";
    gun->IsUpgradable = true;
    gun->MaxUpgradeRank = 2;
    gun->UpgradePrice = 40000;
    gun->IsLocked = false;
    auto hat = std::make_shared<CustomizationInfo>();
    hat->ID = "Boonie";
    TitleData::Set("inventory_new", *EncryptedList::Serialize({gun}));
    TitleData::Set("customization", *EncryptedList::Serialize({hat}));
    Achievements::Achievement::RegisterType();
    Achievements::Achievement upgrade("upg_ak", P::UPGRADE_WEAPON_TO_LVL, 1, 1, 5, "T", "D", "ak47");
    upgrade.BaseRequiredValue = 5;
    TitleData::Set("achivs", *SaveManager::Serialize(std::vector<Achievements::Achievement>{upgrade}));
    GameHooks::Current().showPopupNotice = [this](int type, const std::string& message, const std::string& title, bool ok) {
      EXPECT_EQ(type, GameHooks::POPUP_NOTICE);
      EXPECT_TRUE(ok);
      notices.push_back({message, title});
    };
    store = &engine::GameObject::Create("Store").AddComponent<UIStore>();
    RecordHooks::Hooks hooks;
    hooks.pushChangedKeys = [this] { ++pushes; };
    hooks.isMainMenu = [] { return true; };
    // The store is handed over through a function that reads the member when called, so the hooks
    // use the store created just above.
    StoreHooks::Fill(hooks, [this] { return store; });
    RecordHooks::Set(std::move(hooks));
    GameClock::SetSource([this] { return now; });
  }
  // The record hooks and the clock hold lambdas that capture this fixture, so they must be cleared
  // before it is destroyed. The menu actions can likewise refer to a test's local variables.
  ~UIStoreTest() override {
    RecordHooks::Set({});
    UIStore::SetMenuActions({});
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
  }

  // Looks the gun up in the record's current inventory; the result is null if it is missing or is
  // not a weapon.
  std::shared_ptr<WeaponInfo> Gun(const UserInfo& player) {
    return std::dynamic_pointer_cast<WeaponInfo>(player.Inventory.Find([](const BaseItem& i) { return i.ID == "ak47"; }));
  }
};

TEST_F(UIStoreTest, ADueUpgradeIsCompletedWithoutPaymentAndAnnounced) {
  UserInfo player;
  ASSERT_TRUE(player.AchievementMan) << "every record gets an achievement holder";
  player.LVL = 7;
  // Started 13 hours ago with 12 hours to run, the upgrade to rank 1 has been due for an hour.
  player.UpdateItem("ak47", ItemOperation(ItemOperationType::BEGIN_UPGRADE_TIMER, now - TimeSpan::FromHours(13),
                                          TimeSpan::FromHours(12), 1));
  player.UpdateUpgradables();
  const auto gun = Gun(player);
  EXPECT_EQ(gun->CurrentUpgradeRank, 1);
  // A rank of -1 means that no upgrade is running any more.
  EXPECT_EQ(gun->UpgradingRank, -1);
  EXPECT_EQ(gun->NextUpgradeRequiredLVL, 9) << "level 7 + 2";
  EXPECT_EQ(player.Cash, 8000) << "no payment";
  EXPECT_EQ(player.AchievementMan->CurrentList[0].CurrentProgress, 1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Upgrade finished");
  EXPECT_NE(notices[0].message.find("AK-47"), std::string::npos) << notices[0].message;
  EXPECT_EQ(SaveManager::GetInt(SaveManager::SaveSettings::CASH, 0), 8000) << "the profile was saved";
  EXPECT_GE(pushes, 1);
}

// The timer starts now and runs for 12 hours, so the upgrade is not due and finishing it early has
// to be paid for.
TEST_F(UIStoreTest, AQuickCompletionPaysTheGoldPrice) {
  UserInfo player;
  auto& particle = engine::GameObject::Create("Sparks").AddComponent<engine::ParticleSystem>();
  store->UpgradeParticle = &particle;
  player.UpdateItem("ak47", ItemOperation(ItemOperationType::BEGIN_UPGRADE_TIMER, now, TimeSpan::FromHours(12), 1));
  int saves = 0;
  // Only the first action is set, and it counts saves in a local variable; the fixture's
  // destructor removes it again.
  UIStore::SetMenuActions({[&saves](UserInfo&) { ++saves; }, {}});
  store->CompleteUpgrade(player, CoinType::GOLD, *Gun(player), true);
  // 40000 / 1000 gives 40, which is below the minimum of 50, so 50 of the 100 gold are spent.
  EXPECT_EQ(player.Geld, 50) << "40000 / 1000 raised to 50";
  EXPECT_EQ(Gun(player)->CurrentUpgradeRank, 1);
  EXPECT_EQ(saves, 1);
  // The player asked for this completion, so no popup announces it, unlike an upgrade that ran out
  // its timer.
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(particle.isPlaying());
  EXPECT_FLOAT_EQ(particle.main().simulationSpeed, 2.0f);
}

TEST_F(UIStoreTest, RefusesItemsWithoutRanksToGain) {
  UserInfo player;
  engine::LogCapture log;
  // A hat has no ranks at all, so it must be refused with a logged error before any rank is looked
  // at.
  store->CompleteUpgrade(player, CoinType::CASH, *player.Customization.AsList()->front(), false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "CompleteUpgrade: fatal error - IUpgradable is null!"));
  // Raises the gun straight to rank 2, which is also its highest, so the next call has nothing
  // left to gain.
  player.UpdateItem("ak47", ItemOperation(ItemOperationType::INCREMENT_UPGRADED_RANK_COMPLETE_UPG, 2));
  store->CompleteUpgrade(player, CoinType::CASH, *Gun(player), false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "CompleteUpgrade: fatal error - currentUpgradeRank is equal or higher to maxUpgradeRank!"));
  EXPECT_EQ(Gun(player)->CurrentUpgradeRank, 2);
  EXPECT_TRUE(notices.empty());
}

// Outside the menu a store button sits on a card of the in-match shop, which sells ammunition
// and gold buys only, and only for a card that holds an item.
TEST_F(UIStoreTest, OutsideTheMenuOnlyAShopCardsAmmunitionAndGoldBuysAreHandedOn) {
  std::vector<std::string> handed;
  UIStore::SetOutsideMenuHandler([&](StoreButton& button) { handed.push_back(button.gameObject().name()); });
  // Builds a card with the button as its child, since the click handler finds the item through the
  // button's parent. Without Init the card holds no item, which is the error case at the end.
  const auto button = [&](const char* name, TransactionType kind, bool withItem) -> StoreButton& {
    engine::GameObject& cardObject = engine::GameObject::Create(std::string("card_") + name);
    UIStoreItem& card = cardObject.AddComponent<UIStoreItem>();
    if (withItem) card.Init(*store, std::make_shared<WeaponInfo>());
    engine::GameObject& object = engine::GameObject::Create(name);
    object.transform().SetParent(&cardObject.transform(), false);
    StoreButton& storeButton = object.AddComponent<StoreButton>();
    storeButton.ButtonType = kind;
    return storeButton;
  };
  engine::LogCapture log;
  UIStore::OnStoreButtonClick(button("ammo", TransactionType::BUY_AMMO, true));
  UIStore::OnStoreButtonClick(button("gold", TransactionType::BUY_WITH_GOLD, true));
  UIStore::OnStoreButtonClick(button("cash", TransactionType::BUY_WITH_CASH, true));
  UIStore::OnStoreButtonClick(button("upgrade", TransactionType::UPGRADE, true));
  EXPECT_EQ(handed, (std::vector<std::string>{"ammo", "gold"}));
  // The cash and upgrade buttons do have an item, so they are dropped silently; the error is kept
  // for a card without one.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "OnClick: parent Item is null!"));
  // A gold buy would be handed on, so the missing item is the only thing that can stop this one.
  UIStore::OnStoreButtonClick(button("empty", TransactionType::BUY_WITH_GOLD, false));
  EXPECT_EQ(handed.size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnClick: parent Item is null!"));
  // The handler captures the local list by reference and is stored statically, so it must be
  // removed before the test returns.
  UIStore::SetOutsideMenuHandler({});
}

TEST_F(UIStoreTest, NotEnoughNoticeNamesTheMissingAmount) {
  UIIAPManager::ShowNotEnoughPopup(CoinType::GOLD, 180);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, LocMan::Get("UI_NOT_ENOUGH"));
  // The amount is compared in its coloured form, built by the same helper, so the check does not
  // depend on the colour markup.
  EXPECT_NE(notices[0].message.find(Helpers::GetAmountColored(CoinType::GOLD, 180) + " gold"), std::string::npos)
      << notices[0].message;
  // A place with no matching argument stays in the text as written: two arguments fill {0} and
  // {1}, and {2} remains.
  EXPECT_EQ(StoreText::Format("{0} and {1} and {2}", {"a", "b"}), "a and b and {2}");
}

}  // namespace
