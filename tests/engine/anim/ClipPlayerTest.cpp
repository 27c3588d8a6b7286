/*
 * Exercises ClipPlayer by itself, with no game object or frame loop: a test starts clips by name,
 * moves time on by calling Advance with seconds, and reads time, weight and playing state back.
 * The clips come from one helper that covers the Once, ClampForever and Loop wrap modes. Fades and
 * stops are worked out in Advance, so a change asked for by CrossFade shows after the next call.
 */
#include "engine/anim/ClipPlayer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Returns a new player by value, so speeds and times changed in one test do not reach another.
ClipPlayer WeaponClips() {
  ClipPlayer p;
  p.AddClip({"Fire", 0.5f, WrapMode::Once});
  p.AddClip({"Reload", 2.0f, WrapMode::Once});
  p.AddClip({"RifleSprinting", 1.0f, WrapMode::ClampForever});
  p.AddClip({"Neutral", 1.0f, WrapMode::Loop});
  return p;
}

TEST(ClipPlayer, OnceClipStopsAndRewindsAtItsEndWithSpeed) {
  ClipPlayer p = WeaponClips();
  p.State("Fire")->SetSpeed(2.0f);
  ASSERT_TRUE(p.Play("Fire"));
  // 0.1 s at speed 2 is 0.2 s of the clip, and 0.2 / 0.5 gives 0.4 normalised.
  p.Advance(0.1f);
  EXPECT_NEAR(p.State("Fire")->time(), 0.2f, 1e-6f);
  EXPECT_NEAR(p.State("Fire")->normalizedTime(), 0.4f, 1e-6f);
  p.Advance(0.1f);
  EXPECT_TRUE(p.IsPlaying("Fire"));
  p.Advance(0.06f);  // 0.52 s of a 0.5 s clip
  EXPECT_FALSE(p.IsPlaying("Fire"));
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.State("Fire")->time(), 0.0f);
}

TEST(ClipPlayer, ClampedClipKeepsCountingAndPlaysBackwardToItsStart) {
  ClipPlayer p = WeaponClips();
  AnimationState& sprint = *p.State("RifleSprinting");
  sprint.SetSpeed(2.0f);
  p.CrossFade("RifleSprinting", 0.35f);
  for (int i = 0; i < 60; ++i) p.Advance(1.0f / 60.0f);
  EXPECT_NEAR(sprint.normalizedTime(), 2.0f, 1e-3f);  // held at its last pose, time runs on
  EXPECT_TRUE(p.IsPlaying("RifleSprinting"));
  // Brings the clock back from 2.0 to the clip's end. Without this the backward run would count
  // down from 2.0 and read 1.5, not 0.5, after 0.25 s at speed -2.
  sprint.SetNormalizedTime(1.0f);
  sprint.SetSpeed(-2.0f);
  p.Advance(0.25f);
  EXPECT_NEAR(sprint.normalizedTime(), 0.5f, 1e-5f);
  EXPECT_TRUE(p.IsPlaying("RifleSprinting"));  // a clamped clip never stops by itself
}

TEST(ClipPlayer, CrossFadeFadesOthersOutEvenOverATinyFade) {
  ClipPlayer p = WeaponClips();
  p.Play("Neutral");
  p.Advance(0.5f);
  p.Rewind("Reload");
  ASSERT_TRUE(p.CrossFade("Reload", 0.00025f));
  EXPECT_TRUE(p.IsPlaying("Neutral"));  // until the next advance
  p.Advance(1.0f / 60.0f);
  EXPECT_FALSE(p.IsPlaying("Neutral"));
  // A clip that has been faded out is rewound as well as stopped.
  EXPECT_EQ(p.State("Neutral")->time(), 0.0f);
  EXPECT_EQ(p.State("Reload")->weight(), 1.0f);
  EXPECT_NEAR(p.State("Reload")->time(), 1.0f / 60.0f, 1e-6f);

  p.CrossFade("Fire", 0.2f);
  // Halfway through a 0.2 s fade the weights have met at 0.5. The second 0.1 s completes it and
  // stops Reload.
  p.Advance(0.1f);
  EXPECT_NEAR(p.State("Fire")->weight(), 0.5f, 1e-5f);
  EXPECT_NEAR(p.State("Reload")->weight(), 0.5f, 1e-5f);
  EXPECT_TRUE(p.IsPlaying("Reload"));
  p.Advance(0.1f);
  EXPECT_FALSE(p.IsPlaying("Reload"));
}

TEST(ClipPlayer, PlayDoesNotRewindAPlayingClipAndUnknownNamesFail) {
  ClipPlayer p = WeaponClips();
  p.Play("Reload");
  p.Advance(0.5f);
  p.Play("Reload");
  EXPECT_NEAR(p.State("Reload")->time(), 0.5f, 1e-6f);
  // Unlike playing the same clip again, playing another one stops Reload at once and rewinds it.
  p.Play("Fire");
  EXPECT_FALSE(p.IsPlaying("Reload"));
  EXPECT_EQ(p.State("Reload")->time(), 0.0f);
  EXPECT_FALSE(p.Play("Missing"));
  EXPECT_FALSE(p.CrossFade("Missing", 0.3f));
  EXPECT_EQ(p.State("Missing"), nullptr);
  // The failed calls with unknown names leave the current clip running.
  EXPECT_TRUE(p.IsPlaying("Fire"));
}

}  // namespace
}  // namespace engine
