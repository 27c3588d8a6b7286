#include "tests/engine/LifecycleRecorder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Runs an action in its Update, then records the call like the others.
class Actor : public Recorder {
 public:
  Actor(CallLog& log, std::string id) : Recorder(log, std::move(id)) {}
  void Update() override {
    if (action) action();
    Add("Update");
  }
  std::function<void()> action;
};

CallLog Updates(const CallLog& log) { return Only(log, {"Update"}); }

TEST(UpdateList, AComponentSwitchedOffAndOnAgainUpdatesInItsCreationPlace) {
  CallLog log;  // outlives the driver, whose shutdown still reports
  TestDriver driver;
  std::vector<Recorder*> r;
  for (const char* id : {"a", "b", "c", "d"}) r.push_back(&GameObject::Create(id).AddComponent<Recorder>(log, id));
  driver.Frames(1);

  log.clear();
  r[1]->SetEnabled(false);
  r[2]->gameObject().SetActive(false);
  driver.Frames(2);
  EXPECT_EQ(Updates(log), (CallLog{"a.Update", "d.Update", "a.Update", "d.Update"}));

  // Back in the opposite order of switching off: the frame still runs them in creation order.
  log.clear();
  r[2]->gameObject().SetActive(true);
  r[1]->SetEnabled(true);
  driver.Frames(1);
  EXPECT_EQ(Updates(log), (CallLog{"a.Update", "b.Update", "c.Update", "d.Update"}));

  // Off and on again within one frame's gap keeps exactly one entry.
  log.clear();
  r[0]->SetEnabled(false);
  r[0]->SetEnabled(true);
  driver.Frames(1);
  EXPECT_EQ(Updates(log), (CallLog{"a.Update", "b.Update", "c.Update", "d.Update"}));
}

// A switch made during Update reaches components the loop has not passed yet this frame and
// the others from the next frame, whatever the order of the list underneath.
TEST(UpdateList, SwitchesMadeDuringUpdateFollowTheLoopPosition) {
  CallLog log;  // outlives the driver, whose shutdown still reports
  TestDriver driver;
  Actor& a = GameObject::Create("a").AddComponent<Actor>(log, "a");
  Actor& b = GameObject::Create("b").AddComponent<Actor>(log, "b");
  Actor& c = GameObject::Create("c").AddComponent<Actor>(log, "c");
  Actor& d = GameObject::Create("d").AddComponent<Actor>(log, "d");
  driver.Frames(1);
  a.SetEnabled(false);
  d.SetEnabled(false);
  driver.Frames(1);

  log.clear();
  c.action = [&] {
    a.SetEnabled(true);  // already passed: next frame
    d.SetEnabled(true);  // still ahead: this frame
    b.SetEnabled(false);
    c.action = nullptr;
  };
  driver.Frames(1);
  EXPECT_EQ(Updates(log), (CallLog{"b.Update", "c.Update", "d.Update"}));
  log.clear();
  driver.Frames(1);
  EXPECT_EQ(Updates(log), (CallLog{"a.Update", "c.Update", "d.Update"}));

  // Switched off ahead of the loop: skipped this frame.
  log.clear();
  a.action = [&] {
    c.SetEnabled(false);
    a.action = nullptr;
  };
  driver.Frames(1);
  EXPECT_EQ(Updates(log), (CallLog{"a.Update", "d.Update"}));
}

TEST(UpdateList, DestroyedAndNewComponentsKeepTheOrder) {
  CallLog log;  // outlives the driver, whose shutdown still reports
  TestDriver driver;
  GameObject& first = GameObject::Create("a");
  first.AddComponent<Recorder>(log, "a");
  Recorder& b = GameObject::Create("b").AddComponent<Recorder>(log, "b");
  driver.Frames(1);
  b.SetEnabled(false);
  first.AddComponent<Recorder>(log, "a2");  // created after b, on an earlier object
  Destroy(b.gameObject());
  driver.Frames(2);
  log.clear();
  GameObject::Create("c").AddComponent<Recorder>(log, "c");
  driver.Frames(1);
  EXPECT_EQ(Updates(log), (CallLog{"a.Update", "a2.Update", "c.Update"}));
}

}  // namespace
}  // namespace engine::testing
