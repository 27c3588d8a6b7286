/*
 * Takes a parent effect and its children through play, pause, resume and stop, and checks both
 * their live state and the log of calls. A call on the parent reaches active children unless it is
 * passed false, and driver time is scaled by a system's simulation speed.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ParticleSystem, PlaysForItsDurationAtItsSpeedWithItsChildrenAndRecordsEachCall) {
  TestDriver driver;
  GameObject& impact = GameObject::Create("fleshImpact");
  ParticleSystem& splash = impact.AddComponent<ParticleSystem>();
  GameObject& smokeObject = GameObject::Create("SlowSmoke", &impact.transform());
  ParticleSystem& smoke = smokeObject.AddComponent<ParticleSystem>();
  GameObject& hidden = GameObject::Create("Debris", &impact.transform());
  ParticleSystem& debris = hidden.AddComponent<ParticleSystem>();
  // A child whose object is off stays out of its parent's Play and adds no record.
  hidden.SetActive(false);
  for (ParticleSystem* ps : {&splash, &smoke, &debris}) {
    ps->main().loop = false;
    ps->main().duration = 1.0f;
  }
  smoke.main().loop = true;
  // Drops whatever was logged during setup, so that the count of 6 covers just the calls below.
  ParticleSystem::ClearRecords();

  impact.transform().SetPosition({1.0f, 0.0f, 2.0f});
  splash.main().simulationSpeed = 1.2f;
  splash.main().startColor = Color::Red();
  // Playing and emitting are separate states: splash still plays with emission off.
  splash.emission().enabled = false;
  splash.Play();
  EXPECT_TRUE(smoke.isPlaying());
  EXPECT_FALSE(debris.isPlaying());  // its object is off
  EXPECT_FALSE(splash.isEmitting());

  driver.Seconds(0.5f);
  // Pauses splash alone. Its 0.5 s at speed 1.2 make an effect time of 0.6, which must stand still
  // through the next second.
  splash.Pause(false);
  driver.Seconds(1.0f);
  EXPECT_TRUE(splash.isPaused());
  EXPECT_NEAR(splash.time(), 0.6f, 0.03f);
  splash.Play(false);  // resumes where it paused
  // 0.4 s of effect remain, which take 0.33 s at speed 1.2.
  driver.Seconds(0.4f);
  EXPECT_TRUE(splash.isStopped());  // 1 s of effect at 1.2 took 0.83 s
  EXPECT_TRUE(smoke.isPlaying());   // loops until stopped
  // True because of smoke: splash itself has ended, but the check takes in its children.
  EXPECT_TRUE(splash.IsAlive());
  splash.Stop();
  EXPECT_FALSE(splash.IsAlive());

  const auto r = ParticleSystem::Records();
  // ASSERT, because entries are read by index below. Splash is logged for Stop although it had
  // already ended.
  ASSERT_EQ(r.size(), 6u);  // play x2, pause, play, stop x2
  EXPECT_EQ(r[0].object, "fleshImpact");
  EXPECT_EQ(r[0].position, Vector3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(r[0].startColor, Color::Red());
  EXPECT_FLOAT_EQ(r[0].simulationSpeed, 1.2f);
  EXPECT_FALSE(r[0].emission);
  EXPECT_EQ(r[1].object, "SlowSmoke");
  EXPECT_EQ(r[2].kind, ParticleRecordKind::Pause);
  EXPECT_EQ(r[5].kind, ParticleRecordKind::Stop);
}

}  // namespace
}  // namespace engine
