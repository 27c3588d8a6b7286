/*
 * Plays, rewinds, cross-fades and stops clips on a clip player and checks the log of those
 * requests: their order, object, clip, speed and time. The records are static, so the test clears
 * them before it starts and again at the end.
 */
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationRecords, WhatIsAskedOfAClipPlayerIsRecordedInOrderWithTimeAndSpeed) {
  TestDriver driver;
  GameObject& mesh = GameObject::Create("weaponMesh");
  Animation& clips = mesh.AddComponent<Animation>();
  clips.SetPlayAutomatically(false);
  clips.AddClip({"Fire", 0.2f, WrapMode::Once});
  clips.AddClip({"Reload", 2.0f, WrapMode::Once});
  Animation::ClearRecords();
  // Has to precede Play, whose record is expected to carry 1.5.
  clips.State("Fire")->SetSpeed(1.5f);
  clips.Play("Fire");
  driver.Seconds(0.5f);
  clips.Rewind("Reload");
  clips.CrossFade("Reload", 0.35f);
  clips.Stop("Reload");
  clips.Play("NoSuchClip");  // refused: nothing played, nothing recorded

  const std::vector<AnimationRecord> r = Animation::Records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].kind, AnimationRecordKind::Play);
  EXPECT_EQ(r[0].object, "weaponMesh");
  EXPECT_EQ(r[0].clip, "Fire");
  EXPECT_FLOAT_EQ(r[0].speed, 1.5f);
  EXPECT_EQ(r[1].kind, AnimationRecordKind::Rewind);
  EXPECT_EQ(r[2].kind, AnimationRecordKind::CrossFade);
  EXPECT_EQ(r[2].clip, "Reload");
  // Half a second of stepped frames passes between the two; the tolerance leaves room for whole
  // frames.
  EXPECT_NEAR(r[2].time - r[0].time, 0.5f, 0.02f);
  EXPECT_EQ(r[3].kind, AnimationRecordKind::Stop);
  Animation::ClearRecords();
  EXPECT_TRUE(Animation::Records().empty());
}

}  // namespace
}  // namespace engine
