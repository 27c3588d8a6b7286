/*
 * Drives the main menu's reward screens through their widgets and compares what a player would
 * read or see with the data behind it. The fixture installs the store's hooks first; a test then
 * prepares title data and saved data and calls StartMenu, because the menu builds its popups and
 * panels from what it finds there. Later steps move the fixture's clock, let frames run and look
 * up widgets by their path. Static state such as the ad outcome, the cached video reward and the
 * menu services outlives a test, so the destructor puts it back.
 */
#include "tests/frontend/MenuFixture.h"

#include "backend/TitleKeys.h"
#include "core/widgets/UIDateCountdown.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/audio/AudioManager.h"
#include "engine/Transform.h"
#include "services/ads/AdsService.h"
#include "store/AchievementManager.h"
#include "store/StoreHooks.h"
#include "store/StoreStartup.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <regex>

namespace menu_test {
namespace {

// The main menu with the store's hooks in place: the daily calendar, the rewarded-video button
// and the achievements panel.
class RewardScreensTest : public MenuFixture {
 protected:
  RewardScreensTest() {
    TutorialDone();
    services::ads::AdsService::Reset();
    engine::AudioManager::RegisterGroup({"ShotgunUIClick", {{"click", 0.1f}}});
    RecordHooks::Hooks hooks;
    hooks.pushChangedKeys = [this] { ++pushes; };
    hooks.isMainMenu = [] { return true; };
    // The store is looked up when the hook is called, not here: there is no menu before StartMenu,
    // and the hook then gets null.
    StoreHooks::Fill(hooks, [this] { return menu ? menu->MainStore.Get() : nullptr; });
    RecordHooks::Set(std::move(hooks));
    StoreStartup::Install();
  }
  ~RewardScreensTest() override {
    // The cached reward is static, so a value set by one test would otherwise reach the caption
    // test that counts on no title value.
    TitleKeys::CachedActionReward = 0;
    Achievements::AchievementManager::SetSources({});
    MenuServices::Current() = MenuServices{};
    services::ads::AdsService::Reset();
  }

  std::string Label(const std::string& path) const { return ui.LabelText(path).value_or("<no label>"); }
  // Reads the label's own text with its colour tags, while Label goes through the driver, which
  // returns the text as displayed. The same caption is "Free [FFC145]10[-] gold" here and "Free 10
  // gold" there.
  std::string RawLabel(const std::string& path) const {
    engine::GameObject* object = driver.Find(path);
    ui::UILabel* label = object ? object->GetComponent<ui::UILabel>() : nullptr;
    return label ? label->text() : "<no label>";
  }
  // A card counts as marked when its equipped sprite exists and is active. An index past the end
  // also gives false, so a test must check the number of cards before it relies on a day being
  // unmarked.
  bool CardMarked(std::size_t index) const {
    const auto cards = popups->PopupDailyReward->Cards();
    if (index >= cards.size()) return false;
    const engine::Transform* mark = cards[index]->transform().Find(UIStoreItem::SPR_EQUIPPED);
    return mark && mark->gameObject().activeSelf();
  }
};

TEST_F(RewardScreensTest, TheDailyCalendarCountsDownToTheNextRewardOnTheGameClock) {
  SaveManager::DeleteKey(Keys::DAILY_LAST_DATE);
  std::vector<Reward> list{Reward("day_1", 0, 100, 0, ""), Reward("day_2", 0, 0, 5, ""),
                           Reward("day_3", 0, 200, 0, "")};
  TitleData::Set("daily_rew", *SaveManager::Serialize(list));
  // The title data keeps three open days and the saved list has the first one collected. The mark
  // on the first card therefore shows that the saved progress is used and not replaced by the
  // title data.
  list[0].IsCollected = true;
  SaveManager::SetString(Keys::DAILY_REWARDS, *SaveManager::Serialize(list));
  StartMenu(2.6f);
  ASSERT_TRUE(ui.IsShown("PopupDailyReward"));
  const std::string first = Label("PopupDailyReward/lblNextReward");
  EXPECT_TRUE(std::regex_match(first, std::regex("Next reward in 23h 59m 5[89]s"))) << first;

  // The clock moves a full minute while the driver runs about half a second, so the expected fall
  // from 23h 59m to 23h 58m can come only from the game clock.
  now = now + engine::TimeSpan(0, 1, 0);
  driver.Seconds(0.6f);
  EXPECT_EQ(Label("PopupDailyReward/lblNextReward"), "Next reward in 23h 58m 59s");
  ASSERT_EQ(popups->PopupDailyReward->Cards().size(), 3u);
  EXPECT_TRUE(CardMarked(0)) << "the collected day";
  EXPECT_FALSE(CardMarked(1));
  EXPECT_FALSE(CardMarked(2));

  // Closing the calendar ends the countdown.
  UIDateCountdown* countdown = popups->PopupDailyReward->lblNextReward.Get();
  ASSERT_NE(countdown, nullptr);
  popups->PopupDailyReward->gameObject().SetActive(false);
  EXPECT_FALSE(countdown->update);
  popups->PopupDailyReward->gameObject().SetActive(true);
  now = now + engine::TimeSpan(0, 1, 0);
  // Showing the popup again does not restart the countdown by itself. Had it run on, the label
  // would have followed the second minute and read 23h 57m 59s.
  driver.Seconds(1.0f);
  EXPECT_EQ(Label("PopupDailyReward/lblNextReward"), "Next reward in 23h 58m 59s");
}

TEST_F(RewardScreensTest, TheRewardedVideoButtonShowsTheGoldAVideoPays) {
  TitleKeys::CachedActionReward = 10;
  StartMenu(2.6f);
  EXPECT_EQ(RawLabel("btnRewardedVideo/lblTitle"), "Free [FFC145]10[-] gold");
  EXPECT_EQ(Label("btnRewardedVideo/lblTitle"), "Free 10 gold");
  EXPECT_TRUE(ui.IsShown("btnRewardedVideo/glow")) << "the button glows";

  engine::AudioManager::ClearRecords();
  // The gold is remembered before the click, so the check is on the ten added and not on the
  // starting purse.
  const int gold = menu->CurrentPlayer->Geld;
  ASSERT_TRUE(ui.Click("btnRewardedVideo"));
  const auto records = engine::AudioManager::Records();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const engine::AudioRecord& r) { return r.group == "ShotgunUIClick"; }));
  driver.Seconds(0.5f);
  EXPECT_EQ(menu->CurrentPlayer->Geld, gold + 10) << "a watched video pays the gold of the caption";

  menu->ShowHideAchievemntPanel();
  EXPECT_FALSE(ui.IsShown("btnRewardedVideo")) << "hidden while a panel is open";
  menu->ShowHideAchievemntPanel();
  EXPECT_TRUE(ui.IsShown("btnRewardedVideo"));
}

TEST_F(RewardScreensTest, WithoutATitleValueTheCaptionShowsTheThreeGoldPaid) {
  StartMenu(2.6f);
  // The caption falls back to the same 3 that the payment uses when no reward is configured, so
  // the button does not promise another sum than it pays.
  EXPECT_EQ(Label("btnRewardedVideo/lblTitle"), "Free 3 gold");
}

TEST_F(RewardScreensTest, TheAchievementsPanelFadesInAndCountsBothGameTypes) {
  using Achievements::Achievement;
  using P = Achievements::AchievementRequiredProperty;
  Achievement solo("solo_kills", P::KILL_ZOMBIES, 1, 1, 100, "ERASER", "Kill {0} zombies");
  solo.BaseRequiredValue = 100;
  Achievement multi("multi_kills", P::KILL_ENEMIES, 1, 1, 100, "ACTION HERO", "Kill {0} enemies");
  multi.BaseRequiredValue = 100;
  multi.GameType = ::GameType::NETWORK;
  // Marking its single tier as completed makes this achievement the 1 in the header's [1/2], while
  // the untouched solo one adds to the total alone.
  multi._tiersCompleted = std::map<int, bool>{{1, true}};
  Achievement::RegisterType();
  TitleData::Set("achivs", *SaveManager::Serialize(std::vector<Achievement>{solo, multi}));
  // The same list goes into the title data and the save, so the completed tier is already there
  // when the menu loads.
  SaveManager::SetString(Keys::ACHIEVEMENTS, *SaveManager::Serialize(std::vector<Achievement>{solo, multi}));
  StartMenu(3.0f);

  menu->ShowHideAchievemntPanel();
  driver.Frames(2);
  EXPECT_EQ(Label("AchievementWindow/lblCompleted"), "ACHIEVEMENTS [1/2]") << "solo and multiplayer together";
  const engine::GameObject* view = driver.Find("AchievementWindow/scrollView");
  ASSERT_NE(view, nullptr);
  const ui::TweenAlpha* fade = view->GetComponent<ui::TweenAlpha>();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->enabled()) << "the list fades in";
  EXPECT_TRUE(ui.IsShown("AchievementWindow/scrollView/grid/solo_kills"));
  // The card of the other tab is not merely hidden: no object with that path exists. Switching
  // tabs below turns this around, with the solo card gone and the multiplayer one present.
  EXPECT_EQ(driver.Find("AchievementWindow/scrollView/grid/multi_kills"), nullptr);

  ASSERT_TRUE(ui.Click("AchievementWindow/tabsAchievements/btnTabMultiAchivs"));
  driver.Frames(2);
  EXPECT_TRUE(ui.IsShown("AchievementWindow/scrollView/grid/multi_kills"));
  EXPECT_EQ(driver.Find("AchievementWindow/scrollView/grid/solo_kills"), nullptr);
  EXPECT_FALSE(driver.logs().Contains(engine::LogLevel::Error, "panel not found!"));
}

TEST_F(RewardScreensTest, TheChallengePanelOpenedOnALaterDayShowsThatDaysDraw) {
  StartMenu(3.0f);
  auto& manager = *menu->CurrentPlayer->AchievementMan;
  // Counts the challenges of the current set that have a visible card. The set is read anew on
  // each call, so the same lambda serves before and after the redraw; it must be present, as it is
  // dereferenced without a check.
  const auto shownCards = [&] {
    int shown = 0;
    for (const auto& challenge : *manager.CurrentDailyChallenges)
      if (ui.IsShown("DailyChallengeWindow/scrollView/grid/" + challenge.ID)) ++shown;
    return shown;
  };
  menu->ShowHideDailyPanel();
  driver.Frames(2);
  ASSERT_TRUE(manager.CurrentDailyChallenges);
  EXPECT_GE(manager.CurrentDailyChallenges->size(), 2u);
  EXPECT_EQ(shownCards(), static_cast<int>(manager.CurrentDailyChallenges->size()));
  menu->ShowHideDailyPanel();
  driver.Frames(2);
  ASSERT_FALSE(ui.IsShown("DailyChallengeWindow"));

  // The day's challenges were drawn two days ago by the device clock.
  SaveManager::SetString(Keys::LAST_DAILY_CHALLENGE_DATE,
                         (engine::DateTime::Now() - engine::TimeSpan(2, 0, 0, 0)).ToString());
  // Opening the panel is what brings the new draw, with no restart of the menu in between. The
  // check afterwards uses the device clock too, so moving the fixture's now would not age the set.
  menu->ShowHideDailyPanel();
  driver.Frames(2);
  EXPECT_FALSE(Achievements::AchievementManager::NeedToGenerateNewChallenges()) << "a new set was drawn";
  EXPECT_EQ(shownCards(), static_cast<int>(manager.CurrentDailyChallenges->size()));
  EXPECT_FALSE(driver.logs().Contains(engine::LogLevel::Error, "RefreshAchievements"));
}

}  // namespace
}  // namespace menu_test
