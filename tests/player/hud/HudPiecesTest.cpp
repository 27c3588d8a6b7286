/*
 * Exercises the HUD's floating texts, the directional damage and spawn indicators with their
 * screen flash and camera shake, a press-and-hold timer and a wandering camera shake. Each test
 * builds a small scene of game objects, advances it by frames or seconds through the test driver
 * and then reads the components' public state. The indicator tests share a fixture that registers
 * templates by name and gives those names to the manager, which the static calls then reach
 * without a reference. A frame runs after the indicator scene is built, before the first indicator
 * is shown.
 */
#include "core/items/CoinType.h"
#include "core/save/SaveManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "player/hud/CountUpOnPressedTimer.h"
#include "player/hud/HUDManager.h"
#include "player/hud/UIDamage.h"
#include "ui/HUDText.h"
#include "ui/UISprite.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(HUDManagerTexts, CurrencyCashAndShortage) {
  engine::TestDriver driver;
  engine::GameObject& hud = engine::GameObject::Create("HUD");
  auto& manager = hud.AddComponent<HUDManager>();
  engine::GameObject& textObject = engine::GameObject::Create("text", &hud.transform());
  auto& own = textObject.AddComponent<ui::HUDText>();
  driver.Frames(1);
  // Nothing assigned this reference: after one frame the manager holds the text component of its
  // child object. The assertions below read `own` and depend on this being the same widget.
  ASSERT_EQ(manager.text.Get(), &own);

  engine::GameObject& card = engine::GameObject::Create("card");
  card.transform().SetPosition({2, 3, 0});
  // The prefix is joined in front of the amount, so "-" and "50" read "-50", while the coin type
  // settles the colour and the icon.
  manager.AddUITextCurrency(CoinType::GOLD, "-", card, "50", true);
  ASSERT_EQ(own.entries().size(), 1u);
  EXPECT_EQ(own.entries()[0].text, "-50");
  EXPECT_EQ(own.entries()[0].color, SaveManager::Colors::COLOR_GOLD);
  EXPECT_EQ(own.entries()[0].iconName, "gold_bar");
  EXPECT_EQ(own.entries()[0].fontSize, 30);
  EXPECT_FLOAT_EQ(own.entries()[0].stay, -1.0f);
  EXPECT_NEAR(own.transform().position().y, 3.1f, 1e-5f) << "0.1 above the object, even when asked to keep local";

  engine::GameObject& buttonText = engine::GameObject::Create("ammoText");
  auto& widget = buttonText.AddComponent<ui::HUDText>();
  // Both static calls write to the widget passed in, and its entries keep call order: index 0 is
  // the cash text, index 1 the shortage.
  HUDManager::AddUITextCash("-", widget, "300");
  HUDManager::AddUITextNoFunds(widget, "Not enough cash");
  ASSERT_EQ(widget.entries().size(), 2u);
  EXPECT_EQ(widget.entries()[0].text, "-300");
  EXPECT_EQ(widget.entries()[0].color, engine::Color::Green());
  EXPECT_EQ(widget.entries()[0].iconSize, engine::Vector2(60, 60));
  EXPECT_EQ(widget.entries()[1].fontSize, 35);
  EXPECT_EQ(widget.entries()[1].color, engine::Color::Red());
  EXPECT_EQ(widget.entries()[1].iconName, "cash") << "a shortage keeps the widget's icon";

  manager.AddTextPickup("+1 supply");
  // Taken from the back because the gold text added earlier is still in this widget's list.
  EXPECT_EQ(own.entries().back().iconSize, engine::Vector2(60, 60));
  EXPECT_EQ(own.entries().back().color, engine::Color::Green());
}

// The HUD with its indicator manager, a main camera looking along +z and the player at the origin.
struct Indicators : ::testing::Test {
  engine::TestDriver driver;
  engine::GameObject* camera = nullptr;
  UIDamage* manager = nullptr;

  Indicators() {
    // The component goes on the root before the arrow child exists, so the arrow cannot be found
    // at the moment the component is added.
    engine::Resources::RegisterTemplate("TestDamageIndicator", [](engine::GameObject& root) {
      root.AddComponent<UIDamageIndicator>();
      engine::GameObject::Create("arrow", &root.transform()).AddComponent<ui::UISprite>();
    });
    // A second name with the same shape keeps the two kinds of indicator apart, which the reuse
    // test relies on when it counts one of each.
    engine::Resources::RegisterTemplate("TestSpawnIndicator", [](engine::GameObject& root) {
      root.AddComponent<UIDamageIndicator>();
      engine::GameObject::Create("arrow", &root.transform()).AddComponent<ui::UISprite>();
    });
    camera = &engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // This local position is the rest pose that the shake must leave and later return to.
    camera->transform().SetLocalPosition({0, 1.6f, 0});
    engine::GameObject& player = engine::GameObject::Create("Player");
    player.SetTag("Player");
    engine::GameObject& hud = engine::GameObject::Create("Damage");
    // The flash sprite is only a child of the HUD object and is never assigned; the flash test
    // checks that the manager found it.
    engine::GameObject::Create("flash", &hud.transform()).AddComponent<ui::UISprite>();
    manager = &hud.AddComponent<UIDamage>();
    manager->damageIndicator = "TestDamageIndicator";
    manager->spawnIndicator = "TestSpawnIndicator";
    driver.Frames(1);
  }
};

TEST_F(Indicators, PointTowardTheSourceAndFadeOut) {
  ASSERT_TRUE(manager->target) << "found by the player's tag";
  struct Case {
    engine::Vector3 source;
    float rotation;
  };
  // Angles are relative to the camera's view along +z, seen from the player at the origin: a
  // source straight ahead gives 0, one on +x gives -90, one on -x gives 90 and one behind gives
  // 180.
  const Case cases[] = {{{0, 0, 10}, 0.0f}, {{10, 0, 0}, -90.0f}, {{-10, 0, 0}, 90.0f}, {{0, 0, -10}, 180.0f}};
  for (const Case& c : cases) {
    // Starts null so that the assertion after the call proves the indicator was handed back
    // through the reference argument.
    UIDamageIndicator* dmg = nullptr;
    UIDamage::Show(IndicatorType::DAMAGE, c.source, dmg);
    ASSERT_NE(dmg, nullptr);
    driver.Frames(1);
    EXPECT_NEAR(dmg->rotationOffset, c.rotation, 1e-3f);
  }
  EXPECT_EQ(manager->mList.size(), 4u);
  EXPECT_TRUE(manager->updatingDamage);
  // Alpha falls from 1 at 0.2 per second, so a fade takes 1 / 0.2 = 5 seconds. The extra half
  // second also covers the indicators having been shown a frame apart.
  driver.Seconds(5.5f);
  EXPECT_TRUE(manager->mList.empty()) << "five seconds at 0.2 alpha per second";
  EXPECT_FALSE(manager->updatingDamage);
}

// Deleted indicators wait hidden and are taken again, so a long fight keeps a bounded set.
TEST_F(Indicators, UnusedIndicatorsAreReused) {
  for (int wave = 0; wave < 20; ++wave) {
    UIDamageIndicator* spawn = nullptr;
    UIDamage::Show(IndicatorType::SPAWN, {5, 0, 5}, spawn);
    UIDamageIndicator* hit = nullptr;
    UIDamage::Show(IndicatorType::DAMAGE, {5, 0, 5}, hit);
    ASSERT_NE(spawn, nullptr);
    // One indicator goes back through Delete and the other through ClearScreen, so both ways of
    // retiring are covered. If the second Delete stored the same indicator twice, two later calls
    // could be given one object.
    manager->Delete(spawn);
    manager->Delete(spawn);  // a second delete changes nothing
    driver.Frames(1);
    UIDamage::ClearScreen();
    driver.Frames(2);
  }
  // Every Show counts, reused or not: 20 waves of two calls make 40, while the child count below
  // stays at three.
  EXPECT_EQ(manager->counter, 40);
  EXPECT_LE(manager->mUnused.size(), 2u);
  EXPECT_EQ(manager->gameObject().transform().children().size(), 3u) << "the flash and one indicator of each kind";
  // A reused indicator starts again at full alpha with its kind.
  UIDamageIndicator* again = nullptr;
  UIDamage::Show(IndicatorType::SPAWN, {0, 0, 5}, again);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->type, IndicatorType::SPAWN);
  EXPECT_GT(again->alpha, 0.95f) << "fading from full";
  EXPECT_TRUE(again->gameObject().activeSelf());
}

TEST_F(Indicators, FlashAndShake) {
  ui::UIWidget* flash = manager->screenFlash.Get();
  ASSERT_NE(flash, nullptr);
  EXPECT_FLOAT_EQ(flash->alpha(), 0.0f);
  UIDamageIndicator* dmg = nullptr;
  // The longer overload also asks for a flash and a shake; 0.25 is the level at which the flash
  // stops fading, checked at the end of the test.
  UIDamage::Show(IndicatorType::DAMAGE, {0, 0, -3}, true, 0.25f, true, dmg);
  EXPECT_GT(flash->alpha(), 0.95f) << "fading from full";
  EXPECT_TRUE(manager->shaking);
  driver.Frames(1);
  EXPECT_NE(camera->transform().localPosition(), engine::Vector3(0, 1.6f, 0)) << "moved along the figure-eight";
  UIDamage::Shake();  // no restart while shaking
  // One frame has already used up part of the repeats, so a count back at 20 would reveal that the
  // second call had restarted the shake.
  EXPECT_LT(manager->shakeEffect.currentRepeats, 20);
  // Enough frames to outlast the shake, after which the camera must be back at its rest pose
  // instead of staying at the last offset.
  driver.Frames(25);
  EXPECT_FALSE(manager->shaking);
  EXPECT_EQ(camera->transform().localPosition(), engine::Vector3(0, 1.6f, 0));
  driver.Seconds(2.0f);
  EXPECT_LE(flash->alpha(), 0.25f);
  EXPECT_GT(flash->alpha(), 0.0f) << "stops at the minimum alpha";
  EXPECT_FALSE(manager->updatingFlash);
}

TEST(IndicatorWarnings, MissingTemplatesShowNothing) {
  engine::TestDriver driver;
  engine::GameObject::Create("Player").SetTag("Player");
  auto& manager = engine::GameObject::Create("Damage").AddComponent<UIDamage>();
  driver.Frames(1);
  UIDamageIndicator* dmg = nullptr;
  // Neither template name was set on this manager, so there is nothing to create: the pointer
  // stays null, the list stays empty and the log names what is missing.
  UIDamage::Show(IndicatorType::SPAWN, {1, 0, 1}, dmg);
  EXPECT_EQ(dmg, nullptr);
  EXPECT_TRUE(driver.logs().Contains("No 'Spawn Indicator Prefab' has been defined"));
  EXPECT_TRUE(manager.mList.empty());
}

TEST(HoldTimer, FinishesAfterItsDurationWhileHeld) {
  engine::TestDriver driver;
  auto& timer = engine::GameObject::Create("btnHealBuddy").AddComponent<CountUpOnPressedTimer>();
  int finished = 0;
  timer.OnPressedTimerFinished.Add([&] { ++finished; });
  driver.Seconds(1.0f);
  EXPECT_EQ(finished, 0) << "not started";
  timer.StartTimer(5.0f);
  timer.isPressed = true;
  // The two waits bracket the duration: 4.9 seconds is still short of 5, and 4.9 + 0.3 = 5.2 is
  // past it.
  driver.Seconds(4.9f);
  EXPECT_EQ(finished, 0);
  driver.Seconds(0.3f);
  EXPECT_EQ(finished, 1);
  driver.Seconds(1.0f);
  EXPECT_EQ(finished, 1) << "once";
  // Started again after finishing, this time without the press, so the count has to stay at zero
  // although a second passes.
  timer.StartTimer(5.0f);
  timer.isPressed = false;
  driver.Seconds(1.0f);
  EXPECT_FLOAT_EQ(timer.CurrentTime, 0.0f) << "a release resets the count";
}

}  // namespace

#include "player/aim/CameraShake.h"

namespace {

TEST(CameraShakeNoise, StaysWithinItsRadiiAroundTheStart) {
  engine::TestDriver driver;
  engine::GameObject& object = engine::GameObject::Create("shaken");
  object.transform().SetPosition({1, 2, 3});
  object.AddComponent<CameraShake>();
  float widestX = 0.0f, widestY = 0.0f;
  for (int i = 0; i < 50; ++i) {
    driver.Frames(1);
    const engine::Vector3 p = object.transform().position();
    // Offsets are measured from the start at (1, 2, 3), so x may range from -2.5 to 4.5. The small
    // tolerance absorbs float rounding, and z must not move at all.
    EXPECT_LE(std::abs(p.x - 1), 3.5f + 1e-4f);
    EXPECT_LE(std::abs(p.y - 2), 3.5f + 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    widestX = std::max(widestX, std::abs(p.x - 1));
    widestY = std::max(widestY, std::abs(p.y - 2));
  }
  // A shake that stood still would pass every bound above.
  EXPECT_GT(widestX, 0.1f);
  EXPECT_GT(widestY, 0.1f);
}

}  // namespace
