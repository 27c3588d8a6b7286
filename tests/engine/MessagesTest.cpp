/*
 * Checks calls made by method name: messages to one object, up the hierarchy and down it, plus
 * routines and delayed calls started by name. Body and Hud publish a table that pairs names with
 * member functions, and the engine looks a name up there; Silent has no table of its own and
 * stands for a component that hears nothing. Receivers write to a shared list, which shows who was
 * reached and in what order, while the driver's captured log shows what was reported when nobody
 * was.
 */
#include "engine/GameObject.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

using Calls = std::vector<std::string>;

class Body : public Component {
 public:
  Body(Calls& calls, std::string id) : calls_(&calls), id_(std::move(id)) {}
  const MessageTable* Messages() const override {
    // Built once, on the first call, and shared by all instances, which works because it holds
    // member function pointers and no object. A method missing from the table cannot be reached by
    // name.
    static const auto table = MessageTable::Of<Body>({
        {"Die", &Body::Die},
        {"ApplyDamage", &Body::ApplyDamage},
        {"Reload", &Body::Reload},
    });
    return &table;
  }
  void Die() { calls_->push_back(id_ + ".Die"); }
  // The cast keeps the text at "30"; to_string of a float would write "30.000000".
  void ApplyDamage(float amount) { calls_->push_back(id_ + ".ApplyDamage(" + std::to_string(static_cast<int>(amount)) + ")"); }
  Routine Reload() {
    calls_->push_back(id_ + ".Reload begins");
    co_await WaitForSeconds(1.0f);
    calls_->push_back(id_ + ".Reload ends");
  }

 private:
  Calls* calls_;
  std::string id_;
};

class Hud : public Component {
 public:
  explicit Hud(Calls& calls) : calls_(&calls) {}
  const MessageTable* Messages() const override {
    static const auto table = MessageTable::Of<Hud>({{"Die", &Hud::Die}});
    return &table;
  }
  void Die() { calls_->push_back("hud.Die"); }

 private:
  Calls* calls_;
};

class Silent : public Component {};

// Members are destroyed in reverse order, so the driver and its objects go before the list that
// they point to.
struct Messaging : ::testing::Test {
  Calls calls;
  TestDriver driver;
};

TEST_F(Messaging, SendMessageReachesEveryReceiverInComponentOrder) {
  GameObject& zombie = GameObject::Create("Zombie");
  zombie.AddComponent<Body>(calls, "body");
  zombie.AddComponent<Silent>();
  zombie.AddComponent<Hud>(calls);
  zombie.AddComponent<Body>(calls, "ragdoll");

  zombie.SendMessage("Die");
  // Sending through one component addresses its whole object: both Bodies answer a call made on
  // the Hud, which has no such method itself and is passed over.
  zombie.GetComponent<Hud>()->SendMessage("ApplyDamage", 30.0f);
  EXPECT_EQ(calls, (Calls{"body.Die", "hud.Die", "ragdoll.Die", "body.ApplyDamage(30)", "ragdoll.ApplyDamage(30)"}));

  calls.clear();
  zombie.SendMessage("ApplyDamage", 30);  // an int is not the float the method takes
  EXPECT_TRUE(calls.empty());
  // The argument type must match exactly. An int is not converted, and the mismatch is logged as a
  // warning while the method stays uncalled.
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "ApplyDamage"));

  // Inactive objects get no messages.
  zombie.SetActive(false);
  zombie.SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Messaging, AMissingReceiverIsAnErrorOnlyWhenOneIsRequired) {
  GameObject& crate = GameObject::Create("Crate");
  crate.AddComponent<Silent>();
  crate.SendMessage("PickUpItem", {}, SendMessageOptions::DontRequireReceiver);
  crate.SendMessageUpwards("ActivateObject", {}, SendMessageOptions::DontRequireReceiver);
  crate.BroadcastMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
  // Counts over everything logged so far, so it must stand before the calls below, which do
  // produce the error.
  EXPECT_EQ(driver.logs().Count("has no receiver"), 0);

  crate.SendMessage("PickUpItem");
  crate.SendMessageUpwards("ActivateObject");
  crate.BroadcastMessage("Die");
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Error, "SendMessage PickUpItem has no receiver!"));
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Error, "SendMessageUpwards ActivateObject has no receiver!"));
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Error, "BroadcastMessage Die has no receiver!"));
}

TEST_F(Messaging, UpwardsClimbsToTheRootAndBroadcastWalksActiveChildrenDepthFirst) {
  GameObject& root = GameObject::Create("Root");
  root.AddComponent<Body>(calls, "root");
  GameObject& arm = GameObject::Create("Arm", &root.transform());
  arm.AddComponent<Body>(calls, "arm");
  GameObject::Create("Hand", &arm.transform()).AddComponent<Body>(calls, "hand");
  GameObject& leg = GameObject::Create("Leg", &root.transform());
  leg.AddComponent<Body>(calls, "leg");
  GameObject& hidden = GameObject::Create("Hidden", &root.transform());
  hidden.AddComponent<Body>(calls, "hidden");
  hidden.SetActive(false);

  GameObject::Find("Hand")->SendMessageUpwards("Die");
  // Starts with the object itself and ends at the root, without visiting siblings such as Leg.
  EXPECT_EQ(calls, (Calls{"hand.Die", "arm.Die", "root.Die"}));
  calls.clear();
  root.BroadcastMessage("Die");
  // A parent comes before its children, and Arm's whole branch before Leg. Hidden is inactive and
  // is left out.
  EXPECT_EQ(calls, (Calls{"root.Die", "arm.Die", "hand.Die", "leg.Die"}));
}

TEST_F(Messaging, RoutinesAndDelayedCallsByName) {
  GameObject& gun = GameObject::Create("Gun");
  Body& body = gun.AddComponent<Body>(calls, "gun");

  body.StartCoroutine("Reload");
  // The routine runs up to its first wait inside StartCoroutine, so the first entry is there
  // without a frame.
  EXPECT_EQ(calls, (Calls{"gun.Reload begins"}));
  driver.Seconds(0.5f);
  body.StopCoroutine("Reload");
  // 1.5 s have passed in total, well beyond the 1 s wait, so a routine that was still alive would
  // have written its ending.
  driver.Seconds(1.0f);
  EXPECT_EQ(calls, (Calls{"gun.Reload begins"})) << "stopped by name before it ended";

  calls.clear();
  body.Invoke("Die", 0.5f);
  EXPECT_TRUE(body.IsInvoking("Die"));
  // 0.4 s is short of the 0.5 s delay, and 0.2 s more goes past it.
  driver.Seconds(0.4f);
  EXPECT_TRUE(calls.empty());
  driver.Seconds(0.2f);
  EXPECT_EQ(calls, (Calls{"gun.Die"}));

  calls.clear();
  body.Invoke("NotAMethod", 0.1f);
  // An unknown name is reported by Invoke itself, not when the delay runs out, and nothing is left
  // pending.
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Error, "NotAMethod"));
  EXPECT_FALSE(body.IsInvoking());
  EXPECT_TRUE(body.StartCoroutine("NoSuchRoutine").empty());
}

}  // namespace
}  // namespace engine::testing
