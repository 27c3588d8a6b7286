/*
 * Checks that a ladder's trigger volume switches climbing on for an object tagged as the player,
 * switches it off when that object leaves, and leaves other bodies alone. A small component on
 * both the player and a crate receives the message and records it.
 */
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LadderTrigger.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

struct Climber final : Component {
  bool climbing = false;
  int calls = 0;
  void SetClimbing(bool value) {
    climbing = value;
    ++calls;
  }
  // Makes SetClimbing reachable by name. The table is static because only its address is returned.
  const MessageTable* Messages() const override {
    static const auto table = MessageTable::Of<Climber>({{"SetClimbing", &Climber::SetClimbing}});
    return &table;
  }
};

TEST(LadderTrigger, ThePlayerClimbsWhileInsideAndStopsWhenItLeaves) {
  TestDriver driver;
  GameObject& ladder = GameObject::Create("Ladder");
  auto& volume = ladder.AddComponent<BoxCollider>();
  volume.SetSize({2, 4, 2});
  volume.SetIsTrigger(true);
  ladder.AddComponent<LadderTrigger>();

  GameObject& crate = GameObject::Create("Crate");
  // Inside the volume, which spans y -2 to 2, from the start.
  crate.transform().SetPosition({0, 0.5f, 0});
  auto& crateClimber = crate.AddComponent<Climber>();
  auto& crateBody = crate.AddComponent<Rigidbody>();
  crateBody.SetUseGravity(false);
  crate.AddComponent<BoxCollider>();

  GameObject& player = GameObject::Create("Player");
  player.SetTag("Player");
  player.transform().SetPosition({10, 0, 0});
  auto& climber = player.AddComponent<Climber>();
  auto& body = player.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  player.AddComponent<CapsuleCollider>();
  driver.Frames(3);
  EXPECT_FALSE(climber.climbing);

  body.SetPosition({0, 0, 0});
  driver.Frames(3);
  EXPECT_TRUE(climber.climbing);
  // The count also catches a call with false, which the flag alone would not show.
  EXPECT_EQ(crateClimber.calls, 0) << "only the player climbs";

  body.SetPosition({10, 0, 0});
  driver.Frames(3);
  EXPECT_FALSE(climber.climbing);
}

}  // namespace
}  // namespace engine::testing
