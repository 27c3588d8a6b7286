/*
 * Checks a label that counts down to a date, using two separate sources of time. The game clock is
 * replaced by a variable the cases move by hand, and it decides what the label shows; the driver's
 * simulated seconds decide when the label is refreshed. Starting a countdown refreshes the label
 * at once and also updates the collected marks on the reward cards below the grid.
 */
#include "core/GameClock.h"
#include "core/player/Reward.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIDateCountdown.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Culture.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "engine/TimeSpan.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::DateTime;
using engine::GameObject;
using engine::TimeSpan;

class UIDateCountdownTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;
  DateTime now{2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc};
  GameObject& object = GameObject::Create("lblNextReward");
  ui::UILabel& label = object.AddComponent<ui::UILabel>();
  UIDateCountdown& countdown = object.AddComponent<UIDateCountdown>();
  GameObject& grid = GameObject::Create("grid");

  UIDateCountdownTest() {
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    LocMan::RegisterResource();
    // The clock reads the member through this at each call, so assigning to now is enough to move
    // it.
    GameClock::SetSource([this] { return now; });
    countdown.scroll = grid;
  }
  ~UIDateCountdownTest() override {
    // The source refers to this fixture and has to be removed before the fixture is gone. The time
    // scale is restored here too, because a case that ends early could leave game time stopped.
    GameClock::SetSource({});
    engine::Time::SetTimeScale(1.0f);
    engine::Culture::ResetCurrent();
  }

  std::string Shown(const std::string& left) const { return "Next reward in " + left; }

  // A reward card as the calendar makes them: the collected mark is a child sprite.
  UIStoreItem& Card(const std::string& name, std::shared_ptr<const Reward> reward, bool active = true) {
    GameObject& card = GameObject::Create(name, &grid.transform());
    // The mark's sprite is made before the card component, which finds it by this name.
    GameObject::Create(std::string(UIStoreItem::SPR_EQUIPPED), &card.transform()).AddComponent<ui::UISprite>();
    UIStoreItem& item = card.AddComponent<UIStoreItem>();
    item.Reward = std::move(reward);
    card.SetActive(active);
    return item;
  }
  static bool Marked(const UIStoreItem& card) {
    return card.sprEquipped && card.sprEquipped->gameObject().activeSelf();
  }
};

TEST_F(UIDateCountdownTest, CountsDownOnTheGameClockInHalfSecondTurnsOfGameTime) {
  countdown.StartCountdown(now + TimeSpan(23, 59, 59), "UI_NEXT_REWARD");
  EXPECT_EQ(label.text(), Shown("23h 59m 59s")) << "the first turn runs at once";
  EXPECT_TRUE(countdown.update);

  now = now + TimeSpan(0, 0, 1);
  driver.Seconds(0.3f);
  EXPECT_EQ(label.text(), Shown("23h 59m 59s")) << "no turn before 0.5 s";
  driver.Seconds(0.3f);
  EXPECT_EQ(label.text(), Shown("23h 59m 58s"));

  // The turns follow game time: with the clock of the game stopped, nothing turns.
  now = now + TimeSpan(0, 10, 0);
  // Ten minutes have gone by on the clock, but no turn runs while game time stands still. The
  // first turn afterwards drops from 59 to 49 minutes in one go, since the time left is worked out
  // from the clock and not counted down by turns.
  engine::Time::SetTimeScale(0.0f);
  driver.Seconds(2.0f);
  EXPECT_EQ(label.text(), Shown("23h 59m 58s"));
  engine::Time::SetTimeScale(1.0f);
  driver.Seconds(0.6f);
  EXPECT_EQ(label.text(), Shown("23h 49m 58s"));

  // The form with four numbers starts with days. A whole day is more than the 23h 49m 58s left, so
  // the end has passed.
  now = now + TimeSpan(1, 0, 0, 0);
  driver.Seconds(0.6f);
  EXPECT_EQ(label.text(), Shown("0h 0m 0s")) << "past the end it rests at zero";
}

TEST_F(UIDateCountdownTest, LongerThanADayShowsTheDays) {
  countdown.StartCountdown(now + TimeSpan(2, 3, 4, 5), "UI_NEXT_REWARD");
  EXPECT_EQ(label.text(), Shown("2d 3h 4m 5s"));
}

TEST_F(UIDateCountdownTest, StopsOnDisableAndOnStop) {
  countdown.StartCountdown(now + TimeSpan(1, 0, 0), "UI_NEXT_REWARD");
  countdown.SetEnabled(false);
  EXPECT_FALSE(countdown.update);
  now = now + TimeSpan(0, 5, 0);
  driver.Seconds(1.0f);
  EXPECT_EQ(label.text(), Shown("1h 0m 0s"));

  countdown.SetEnabled(true);
  driver.Seconds(1.0f);
  // The clock is five minutes further on, so a loop still running would have shown 55 minutes.
  EXPECT_EQ(label.text(), Shown("1h 0m 0s")) << "enabling again does not restart it";

  countdown.StartCountdown(now + TimeSpan(1, 0, 0), "UI_NEXT_REWARD");
  countdown.StopCountdown();
  now = now + TimeSpan(0, 5, 0);
  driver.Seconds(1.0f);
  EXPECT_EQ(label.text(), Shown("1h 0m 0s"));
}

TEST_F(UIDateCountdownTest, ARestartReplacesTheRunningCountdown) {
  countdown.StartCountdown(now + TimeSpan(1, 0, 0), "UI_NEXT_REWARD");
  driver.Seconds(0.2f);
  countdown.StartCountdown(now + TimeSpan(2, 0, 0), "UI_NEXT_REWARD");
  now = now + TimeSpan(0, 0, 1);
  // This is 0.6 s after the first start and 0.4 s after the second. The old loop would have turned
  // at 0.5 s; the new one turns at 0.7 s, within the next wait.
  driver.Seconds(0.4f);
  EXPECT_EQ(label.text(), Shown("2h 0m 0s")) << "the first loop's turn at 0.5 s is gone";
  driver.Seconds(0.2f);
  EXPECT_EQ(label.text(), Shown("1h 59m 59s"));
}

TEST_F(UIDateCountdownTest, CardsOfCollectedDaysShowTheirMark) {
  auto collected = std::make_shared<Reward>();
  collected->IsCollected = true;
  UIStoreItem& first = Card("day_1", collected);
  UIStoreItem& hidden = Card("day_2", collected, false);
  UIStoreItem& open = Card("day_3", std::make_shared<Reward>());
  UIStoreItem& empty = Card("baseItem", nullptr);
  // Marked by hand, so that the start has a mark to take off a card not yet collected.
  open.SetEquipped(true);
  countdown.StartCountdown(now + TimeSpan(1, 0, 0), "UI_NEXT_REWARD");
  EXPECT_TRUE(Marked(first));
  EXPECT_TRUE(Marked(hidden)) << "inactive cards too";
  EXPECT_FALSE(Marked(open));
  EXPECT_FALSE(Marked(empty)) << "a card without a reward";
}

}  // namespace
