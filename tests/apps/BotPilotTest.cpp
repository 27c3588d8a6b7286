#include "apps/ashfang/BotPilot.h"

#include "engine/GameObject.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "missions/objects/CollectableItem.h"
#include "missions/objects/MoneyPickup.h"
#include "missions/zombies/AIZombie.h"
#include "player/input/SmoothMouseLook.h"
#include "tests/player/PlayerScene.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::GameObject;
using engine::Vector3;

GameObject& Npc(const std::string& name, const Vector3& at) {
  GameObject& object = GameObject::Create(name);
  object.SetTag(BotPilot::NPC_TAG);
  object.transform().SetPosition(at);
  return object;
}

class BotTargets : public ::testing::Test {
 protected:
  void SetUp() override { engine::TagManager::Add(BotPilot::NPC_TAG); }
  engine::TestDriver driver;
};

TEST_F(BotTargets, NearestLiveZombieWinsAndTheFirstCreatedBreaksATie) {
  EXPECT_EQ(BotPilot::NearestZombie({0, 0, 0}), nullptr);
  GameObject& far = Npc("far", {0, 0, 20});
  GameObject& deadNear = Npc("deadNear", {0, 0, 2});
  deadNear.AddComponent<AIZombie>().IsDead = true;
  GameObject& hidden = Npc("hidden", {0, 0, 1});
  hidden.SetActive(false);
  // A zombie brain without the tag counts too.
  GameObject& brain = GameObject::Create("brain");
  brain.AddComponent<AIZombie>();
  brain.transform().SetPosition({0, 0, 10});
  driver.Frames(1);
  EXPECT_EQ(BotPilot::NearestZombie({0, 0, 0}), &brain);
  EXPECT_EQ(BotPilot::NearestZombie({0, 0, 30}), &far);

  GameObject& twinA = Npc("twinA", {5, 0, 0});
  Npc("twinB", {-5, 0, 0});
  EXPECT_EQ(BotPilot::NearestZombie({0, 0, 0}), &twinA);
}

TEST_F(BotTargets, HeadIsAboveTheFeetWithoutBonesAndSuppliesSkipThePickedUp) {
  GameObject& zombie = Npc("zombie", {3, 0, 4});
  const Vector3 head = BotPilot::HeadOf(zombie);
  EXPECT_FLOAT_EQ(head.y, BotPilot::HEAD_HEIGHT);
  EXPECT_FLOAT_EQ(head.x, 3.0f);

  GameObject& taken = GameObject::Create("taken");
  taken.AddComponent<CollectableItem>().pickedUp = true;
  taken.transform().SetPosition({1, 0, 0});
  GameObject& open = GameObject::Create("open");
  open.AddComponent<CollectableItem>();
  open.transform().SetPosition({6, 0, 0});
  EXPECT_EQ(BotPilot::NearestSupply({0, 0, 0}), &open);

  // Dropped cash counts only within the range asked, and only until it is taken.
  GameObject& takenCash = GameObject::Create("takenCash");
  takenCash.AddComponent<MoneyPickup>().pickedUp = true;
  GameObject& nearCash = GameObject::Create("nearCash");
  nearCash.AddComponent<MoneyPickup>();
  nearCash.transform().SetPosition({0, 0, 5});
  GameObject& farCash = GameObject::Create("farCash");
  farCash.AddComponent<MoneyPickup>();
  farCash.transform().SetPosition({0, 0, 40});
  EXPECT_EQ(BotPilot::NearestCash({0, 0, 0}, 10.0f), &nearCash);
  EXPECT_EQ(BotPilot::NearestCash({0, 0, 45}, 10.0f), &farCash);
  EXPECT_EQ(BotPilot::NearestCash({0, 0, 20}, 10.0f), nullptr);
}

// The real player on the test yard: the bot must turn the view onto a head through injected
// look input alone, then fire.
class BotAim : public player_test::PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    engine::TagManager::Add(BotPilot::NPC_TAG);
  }
  void TearDown() override {
    bot.reset();
    ui.reset();
    engine::InputInjector::ReleaseAll();
    PlayerScene::TearDown();
  }

  void StartBot(BotGoal goal) {
    Start();
    ASSERT_NE(body, nullptr);
    driver().Seconds(2.5f);  // on the floor, weapon drawn
    ui = std::make_unique<ui::UiDriver>(driver());
    bot = std::make_unique<BotPilot>(*ui, goal, 1);
  }

  engine::Transform& View() { return engine::FindObjectOfType<SmoothMouseLook>()->transform(); }

  // Plays up to `seconds`, stopping once the aim is within `degrees` of the target's head.
  bool AimWithin(float degrees, float seconds) {
    return driver().RunUntil([&] {
      bot->Frame();
      const engine::Vector2 error = bot->AimError();
      return bot->Target() && std::fabs(error.x) < degrees && std::fabs(error.y) < degrees;
    }, seconds);
  }

  std::unique_ptr<ui::UiDriver> ui;
  std::unique_ptr<BotPilot> bot;
};

TEST_F(BotAim, TurnsOntoTheNearestHeadOnEitherSideAndFires) {
  StartBot(BotGoal::KILL);
  const Vector3 eye = View().position();
  const Vector3 right = View().right();
  const Vector3 forward = View().forward();
  // Off to the right and a little up: the turn must go that way, not the long way round.
  GameObject& first = Npc("first", eye + right * 6.0f + forward * 8.0f + Vector3(0, 1.0f - BotPilot::HEAD_HEIGHT, 0));
  Npc("farther", eye + forward * 30.0f);
  ASSERT_TRUE(AimWithin(0.5f, 3.0f)) << bot->AimError().x << ", " << bot->AimError().y;
  EXPECT_EQ(bot->Target(), &first);
  const engine::Vector2 toHead = BotPilot::AngleTo(View(), BotPilot::HeadOf(first));
  EXPECT_LT(std::fabs(toHead.x), 0.6f);
  EXPECT_LT(std::fabs(toHead.y), 0.6f);
  driver().Frames(1);
  bot->Frame();
  EXPECT_TRUE(bot->Firing());

  // The first one goes away; the bot turns round to the one left, on the other side.
  first.SetActive(false);
  GameObject& behind = Npc("behind", eye - forward * 12.0f - right * 3.0f);
  ASSERT_TRUE(AimWithin(0.5f, 5.0f)) << bot->AimError().x << ", " << bot->AimError().y;
  EXPECT_EQ(bot->Target(), &behind);
}

TEST_F(BotAim, HoldsFireWhileOffTargetAndLetsGoOnRelease) {
  StartBot(BotGoal::KILL);
  Npc("side", View().position() - View().right() * 10.0f);
  bot->Frame();
  EXPECT_FALSE(bot->Firing()) << "a zombie 90 degrees off is not shot at";
  ASSERT_TRUE(AimWithin(0.5f, 3.0f));
  driver().Frames(1);
  bot->Frame();
  EXPECT_TRUE(bot->Firing());
  bot->Release();
  EXPECT_FALSE(bot->Firing());
}

TEST_F(BotAim, WalksToTheSupplyWhenNoZombieIsNear) {
  StartBot(BotGoal::COLLECT);
  const Vector3 start = body->transform().position();
  GameObject& supply = GameObject::Create("supply");
  supply.AddComponent<CollectableItem>();
  supply.transform().SetPosition(start + View().right() * 8.0f);
  const float before = engine::Magnitude(supply.transform().position() - body->transform().position());
  driver().RunUntil([&] {
    bot->Frame();
    return false;
  }, 3.0f);
  EXPECT_EQ(bot->Supply(), &supply);
  const float after = engine::Magnitude(supply.transform().position() - body->transform().position());
  EXPECT_LT(after, before - 2.0f);
}

// A zombie held up behind a wall, well inside the threat range, is no fight: the bot neither
// fires into the wall nor waits for it, and goes on to the supply; a zombie in the open is
// still the one it aims at, its own body parts not counting as cover.
TEST_F(BotAim, LeavesAZombieBehindAWallAndGoesOnToTheSupply) {
  StartBot(BotGoal::COLLECT);
  const Vector3 eye = View().position();
  const Vector3 right = View().right();
  const Vector3 forward = View().forward();
  GameObject& wall = GameObject::Create("wall");
  wall.transform().SetPositionAndRotation(eye + forward * 3.0f, View().rotation());
  wall.AddComponent<engine::BoxCollider>().SetSize({30.0f, 6.0f, 0.3f});
  GameObject& hidden = Npc("hidden", eye + forward * 6.0f - Vector3(0, BotPilot::HEAD_HEIGHT, 0));
  ASSERT_LT(6.0f, BotPilot::THREAT_RANGE);
  const Vector3 start = body->transform().position();
  GameObject& supply = GameObject::Create("supply");
  supply.AddComponent<CollectableItem>();
  supply.transform().SetPosition(start - right * 8.0f);
  driver().Frames(1);
  EXPECT_FALSE(BotPilot::InLineOfFire(eye, hidden));
  EXPECT_EQ(BotPilot::NearestZombieInSight(eye), nullptr);

  const float before = engine::Magnitude(supply.transform().position() - body->transform().position());
  bool fired = false;
  driver().RunUntil([&] {
    bot->Frame();
    fired = fired || bot->Firing();
    return false;
  }, 3.0f);
  EXPECT_EQ(bot->Target(), &hidden);
  EXPECT_FALSE(bot->TargetInSight());
  EXPECT_FALSE(fired) << "shots into the wall";
  EXPECT_EQ(bot->Supply(), &supply);
  const float after = engine::Magnitude(supply.transform().position() - body->transform().position());
  EXPECT_LT(after, before - 2.0f) << "held in place by a zombie it cannot shoot";

  // Farther off but on this side of the wall, with a box round its head: that one is the target.
  const Vector3 now = View().position();
  GameObject& open = Npc("open", now + right * 8.0f - forward * 1.0f - Vector3(0, BotPilot::HEAD_HEIGHT, 0));
  GameObject& helmet = GameObject::Create("helmet", &open.transform());
  helmet.transform().SetLocalPosition({0, BotPilot::HEAD_HEIGHT, 0});
  helmet.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  driver().Frames(1);
  EXPECT_TRUE(BotPilot::InLineOfFire(now, open));
  EXPECT_EQ(BotPilot::NearestZombieInSight(now), &open);
  bot->Frame();
  EXPECT_EQ(bot->Target(), &open);
  EXPECT_TRUE(bot->TargetInSight());
}

// A zombie's dropped cash, the shipped template, a few steps away: a bot out to kill walks over
// it while nothing threatens, before it would collect itself.
TEST_F(BotAim, WalksOverNearbyCashAndLeavesFarSuppliesOutsideACollectQuest) {
  StartBot(BotGoal::KILL);
  const Vector3 start = body->transform().position();
  GameObject& far = GameObject::Create("farSupply");
  far.AddComponent<CollectableItem>();
  far.transform().SetPosition(start - View().right() * (BotPilot::PICKUP_RANGE + 10.0f));
  GameObject* cash = engine::Instantiate("Cash_Pickup_New", start + View().right() * 7.0f, engine::Identity());
  ASSERT_NE(cash, nullptr);
  MoneyPickup* pickup = cash->GetComponent<MoneyPickup>();
  ASSERT_NE(pickup, nullptr);
  pickup->Init();
  bot->Frame();
  EXPECT_EQ(bot->Supply(), cash) << "the far supply is no goal of a kill quest";
  EXPECT_TRUE(driver().RunUntil([&] {
    bot->Frame();
    return pickup->pickedUp;
  }, MoneyPickup::TIME_TO_AUTO_PICKUP - 1.0f)) << "walked over before it collected itself";
}

}  // namespace
