/*
 * Pins the numbers of the damage, movement, stick, view, boost and score rules by calling them
 * directly, without a scene or a test driver. Damage and movement keep their state in small
 * structs that the caller passes in, so a test plays out a sequence, such as a fall and its
 * landing, by calling again with the same struct and a later time. FlatWorld answers the physics
 * questions of the full movement step. Eased values are stepped until they settle before they are
 * compared.
 */
#include "player/manager/Boosts.h"
#include "player/body/DragRigidbody.h"
#include "player/input/InputControl.h"
#include "player/body/PlayerDamageRules.h"
#include "player/body/PlayerMovementRules.h"
#include "core/player/PlayerScoreItem.h"
#include "player/input/SmoothMouseLook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Rules = PlayerMovementRules;

TEST(PlayerDamageRules, HitsSetBloodPainAndKick) {
  struct Case {
    float health, damage;
    float expectHealth, expectBlood;
    std::string_view pain;
  };
  // The first hit gives 5 / 15 = 0.33, which is under the floor of 0.35. The second gives 12 / 20
  // = 0.6, which is over the ceiling of 0.55.
  const Case cases[] = {
      {100, 5, 95, 0.35f, "pain_small"},   // 5 / 15 raised to the floor
      {50, 12, 38, 0.55f, "pain_large"},   // 12 / 20 lowered to the ceiling; health now below 40
      {200, 31, 169, 0.55f, "pain_large"}, // a heavy hit at any health
  };
  for (const Case& c : cases) {
    PlayerDamageRules::Health h{c.health, 400, 0, -1};
    const auto hit = PlayerDamageRules::ApplyDamage(h, c.damage, 10.0f, false, false, true, 0.016f, 0.6f);
    EXPECT_TRUE(hit.applied);
    EXPECT_FLOAT_EQ(h.hitPoints, c.expectHealth);
    EXPECT_FLOAT_EQ(hit.bloodAmount, c.expectBlood);
    EXPECT_EQ(hit.painSound, c.pain);
    EXPECT_FLOAT_EQ(hit.kickFactor, 0.15f);
  }
}

TEST(PlayerDamageRules, PainAtMostOncePerDelayDeathBelowOneAndNothingAfter) {
  PlayerDamageRules::Health h{100, 400, 0, -1};
  // The last argument is the pain delay, 0.5 s here. The hit at 1.0 s is heard, the one at 1.3 s
  // comes too soon and is silent, and the one at 1.6 s is heard again.
  EXPECT_FALSE(PlayerDamageRules::ApplyDamage(h, 1, 1.0f, false, false, true, 0.016f, 0.5f).painSound.empty());
  EXPECT_TRUE(PlayerDamageRules::ApplyDamage(h, 1, 1.3f, false, false, true, 0.016f, 0.5f).painSound.empty());
  EXPECT_FALSE(PlayerDamageRules::ApplyDamage(h, 1, 1.6f, false, false, true, 0.016f, 0.5f).painSound.empty());

  PlayerDamageRules::Health low{1.4f, 400, 0, -1};
  const auto fatal = PlayerDamageRules::ApplyDamage(low, 1.0f, 2.0f, true, false, true, 0.016f, 0.5f);
  EXPECT_TRUE(fatal.died) << "0.4 left counts as dead";
  EXPECT_EQ(fatal.shownHealth, 0);
  EXPECT_FLOAT_EQ(fatal.kickFactor, 0.15f) << "even a third of the kick while aiming is past the cap";
  // The struct of the fatal hit is used again on purpose: once its health is below 1, further hits
  // are not applied and healing is refused.
  EXPECT_FALSE(PlayerDamageRules::ApplyDamage(low, 5, 3.0f, false, false, true, 0.016f, 0.5f).applied);
  EXPECT_FALSE(PlayerDamageRules::Heal(low, 50));
}

TEST(PlayerDamageRules, HealingStopsAtTheMaximumAndKicksLeaveTheNearZeroBand) {
  PlayerDamageRules::Health h{380, 400, 0, -1};
  EXPECT_TRUE(PlayerDamageRules::Heal(h, 50));
  EXPECT_FLOAT_EQ(h.hitPoints, 400);
  // A kick between 0 and 50 in size is moved out to 50 with its sign kept, so 1 becomes 50 and -49
  // becomes -50. Exactly 0 stays 0, and -100 is already outside the band.
  EXPECT_EQ(PlayerDamageRules::KickDegrees(1), 50);
  EXPECT_EQ(PlayerDamageRules::KickDegrees(-49), -50);
  EXPECT_EQ(PlayerDamageRules::KickDegrees(0), 0);
  EXPECT_EQ(PlayerDamageRules::KickDegrees(-100), -100);
  EXPECT_FLOAT_EQ(PlayerDamageRules::FallDamage(6, 2), 12);
  EXPECT_FLOAT_EQ(PlayerDamageRules::FallDamage(6, 0), 0);
}

// A world of fixed answers for the movement rules.
class FlatWorld : public Rules::World {
 public:
  bool wall = false, wallHasBody = false, ground = true;
  bool ForwardBlocked(bool& hasBody) override {
    hasBody = wallHasBody;
    return wall;
  }
  bool GroundBelow(std::string& tag) override {
    tag = "Stone";
    return ground;
  }
  bool SlopeTooSteep(const engine::Vector3&, float, std::string& tag) override {
    tag = "Stone";
    return false;
  }
};

// Steps the rules until the smoothed input and the speed have settled; answers the velocity the
// drive aims for.
engine::Vector3 SettledTarget(float moveX, float moveY, bool aiming = false, float seconds = 3.0f) {
  // Three seconds at 0.02 s make about 150 steps, enough for the easing to die out. The time
  // passed in starts at one step and rises with each call.
  Rules::State s;
  s.zoomSpeed = aiming;
  Rules::Tuning t;
  FlatWorld world;
  Rules::Body body;
  Rules::Step step;
  for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i)
    step = Rules::FixedStep(s, t, world, body, moveX, moveY, 0.02f, 0.02f * static_cast<float>(i + 1));
  return s.moveDirection;
}

TEST(PlayerMovementRules, TargetSpeedsForwardBackwardAndDiagonal) {
  struct Case {
    float x, y;
    float expect;
  };
  // Two keys reach 4.25 x 1.1 x 1.414 = 6.61, faster than straight ahead, because the input is not
  // normalised. The stick at (0.707, 0.707) has a length of about 1 and reaches 4.67. At (0.4,
  // 0.9) one axis is under 0.5, so the speed is 4.25 x 0.985 = 4.19.
  const Case cases[] = {
      {0, 1, 4.25f}, {0, -1, 4.25f}, {1, 0, 4.25f},
      {1, 1, 4.25f * 1.1f * std::sqrt(2.0f)},   // two keys: 1.1 on each axis
      {0.707f, 0.707f, 4.25f * 1.1f * std::hypot(0.707f, 0.707f)},  // a full stick pushed diagonally
      {0.4f, 0.9f, 4.25f * std::hypot(0.4f, 0.9f)},  // no diagonal factor below 0.5
  };
  for (const Case& c : cases)
    EXPECT_NEAR(engine::Magnitude(SettledTarget(c.x, c.y)), c.expect, c.expect * 1e-5f) << c.x << "," << c.y;
}

TEST(PlayerMovementRules, TheSpeedSettlesOnTheWalkSpeedWhateverTheStep) {
  // The speed must land on the same value for each step length, so the easing has to stop at its
  // target and not swing around it. The shortest run is 200 x 0.01 = 2 s.
  for (const float dt : {0.02f, 0.025f, 1.0f / 60.0f, 0.01f}) {
    Rules::State s;
    Rules::Tuning t;
    for (int i = 0; i < 200; ++i) Rules::EaseSpeedFactors(s, t, dt);
    EXPECT_FLOAT_EQ(s.speed, 4.25f) << dt;
  }
}

TEST(PlayerMovementRules, ALoweredViewWalksAtTheCrouchSpeed) {
  Rules::Tuning t;
  Rules::State low;
  low.midPos = 0.462f;
  Rules::State standing;
  for (int i = 0; i < 100; ++i) {
    Rules::EaseSpeedFactors(low, t, 0.02f);
    Rules::EaseSpeedFactors(standing, t, 0.02f);
  }
  EXPECT_FLOAT_EQ(low.crouchSpeedAmt, t.crouchSpeedPercentage) << "not crouched, but the camera stands low";
  EXPECT_FLOAT_EQ(standing.crouchSpeedAmt, 1.0f);
}

TEST(PlayerMovementRules, AimingSlowsToSixTenthsOverPointFourSeconds) {
  Rules::State s;
  s.zoomSpeed = true;
  Rules::Tuning t;
  // Twenty steps of 0.02 s make the 0.4 s after which the factor must be at 0.6. The walk speed
  // then drops from 4.25 to 2.55.
  for (int i = 0; i < 20; ++i) Rules::EaseSpeedFactors(s, t, 0.02f);
  EXPECT_NEAR(s.zoomSpeedAmt, 0.6f, 1e-4f);
  EXPECT_NEAR(engine::Magnitude(SettledTarget(0, 1, true)), 4.25f * 0.6f, 0.1f);
}

TEST(PlayerMovementRules, AWallCutsForwardInputAtOnceButNotBackward) {
  Rules::State s;
  s.grounded = true;
  s.inputYSmoothed = 1.0f;
  Rules::Tuning t;
  // The two flags say that the way ahead is blocked and whether the obstacle has a body. A fixed
  // wall sets the smoothed input to 0 as well, since easing it out would keep the player pushing
  // into the wall for a while.
  Rules::SteerInput(s, t, 0, 1, true, false, 0.02f, 10.0f);
  EXPECT_FLOAT_EQ(s.inputY, 0.0f);
  EXPECT_FLOAT_EQ(s.inputYSmoothed, 0.0f) << "the cut is instant";
  Rules::SteerInput(s, t, 0, -1, true, false, 0.02f, 10.0f);
  EXPECT_FLOAT_EQ(s.inputY, -1.0f);
  Rules::SteerInput(s, t, 0, 1, true, true, 0.02f, 10.0f);
  EXPECT_FLOAT_EQ(s.inputY, 1.0f) << "a loose body may be pushed";
}

TEST(PlayerMovementRules, FallsLandWithSoundAboveTwoAndDamageAboveFivePointFive) {
  struct Case {
    float height;
    bool sound;
    float damage;
  };
  // The airborne call notes the height and the grounded call at height 0 ends the fall, so the
  // drop equals the first height. A drop of 5 is heard but stays under 5.5; a drop of 6 costs 6 x
  // 2 = 12, counted over the whole height and not just the part above the limit.
  const Case cases[] = {{1.5f, false, 0}, {5.0f, true, 0}, {6.0f, true, 12}};
  for (const Case& c : cases) {
    Rules::State s;
    Rules::Tuning t;
    s.grounded = false;
    Rules::TrackFall(s, t, c.height, 1.0f);
    s.grounded = true;
    const Rules::Step landing = Rules::TrackFall(s, t, 0.0f, 2.0f);
    EXPECT_TRUE(landing.landed);
    EXPECT_EQ(landing.playLandFx, c.sound) << c.height;
    EXPECT_FLOAT_EQ(landing.fallDamage, c.damage) << c.height;
  }
}

TEST(PlayerMovementRules, ADeadBodyTopplesAndIsNotDriven) {
  Rules::State s;
  Rules::Tuning t;
  FlatWorld world;
  Rules::Body body;
  // 0.5 is above zero but below 1, and counts as dead here just as it does in the damage rules.
  body.health = 0.5f;
  const Rules::Step step = Rules::FixedStep(s, t, world, body, 0, 1, 0.02f, 1.0f);
  EXPECT_TRUE(step.topple);
  EXPECT_FALSE(step.applyVelocityChange);
  EXPECT_FLOAT_EQ(s.inputY, 0.0f) << "input is read only while alive";
}

TEST(PlayerMovementRules, ClimbingRisesAtOneUnitAtLevelView) {
  EXPECT_FLOAT_EQ(Rules::ClimbSpeed(4, 0), 1.0f);
  EXPECT_FLOAT_EQ(Rules::ClimbSpeed(4, 48), 4.0f);
  EXPECT_FLOAT_EQ(Rules::ClimbSpeed(4, -48), -3.0f);
}

TEST(InputControlRules, DeadZoneOfTheSticks) {
  struct Case {
    engine::Vector2 in;
    float expectLength;
  };
  // Beyond the dead zone the length is rescaled to start from zero: (0.625 - 0.25) / (1 - 0.25) =
  // 0.5. Without that the input would jump to 0.25 at the edge.
  const Case cases[] = {{{0.2f, 0}, 0}, {{0.25f, 0}, 0}, {{0, 1}, 1}, {{0.625f, 0}, 0.5f}};
  for (const Case& c : cases)
    EXPECT_NEAR(glm::length(InputControl::ApplyDeadzone(c.in, 0.25f)), c.expectLength, 1e-5f);
  // Cutting each axis by itself would give 0.35 / 0.55 = 0.64 and bend the direction. Scaling the
  // whole vector keeps 0.6 / 0.8 = 0.75.
  const engine::Vector2 diagonal = InputControl::ApplyDeadzone({0.6f, 0.8f}, 0.25f);
  EXPECT_NEAR(diagonal.x / diagonal.y, 0.75f, 1e-5f) << "the direction is kept";
}

TEST(InputControlRules, AccelerationSquaresTheStick) {
  EXPECT_FLOAT_EQ(InputControl::AccelerateInput(0.5f, 1.0f / 60.0f), 0.25f);
  EXPECT_FLOAT_EQ(InputControl::AccelerateInput(-1.0f, 1.0f / 60.0f), -1.0f);
}

TEST(SmoothMouseLookRules, ClampAngleKeepsTheSignOfTheRemainder) {
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(370, -360, 360), 10);
  // Whole turns are removed first and the sign stays, so -725 becomes -5 and not 355. The limits
  // are applied after that, which is why 50 ends at 35.
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-725, -360, 360), -5);
  EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(50, -45, 35), 35);
}

TEST(BoostRules, FireRateDamageAndReload) {
  EXPECT_NEAR(Boosts::GetIncreasedFireRate(15, 0.3f), 0.2f, 1e-6f);
  EXPECT_NEAR(Boosts::GetIncreasedFireRate(15, 0.25f), 0.17f, 1e-6f);
  EXPECT_NEAR(Boosts::GetIncreasedFireRate(15, 0.15f), 0.09f, 1e-6f);
  EXPECT_EQ(Boosts::GetIncreasedDamage(14, 50), 65);
  // Without a matching boost the answer is 0 and not the unchanged 50, so a caller has to read 0
  // as no boost.
  EXPECT_EQ(Boosts::GetIncreasedDamage(13, 50), 0);
  // A factor of 0.2 counts as 0.5, giving 7 x 0.5 = 3.5. The factor of 3 is used as it is, giving
  // 21.
  EXPECT_FLOAT_EQ(DragRigidbody::ThrowImpulse(7, 0.2f), 3.5f);
  EXPECT_FLOAT_EQ(DragRigidbody::ThrowImpulse(7, 3.0f), 21.0f);
}

TEST(PlayerScoreItemRules, DefaultTablesAndTotals) {
  using Kind = PlayerScoreItem::ScoreItem;
  const auto zombies = PlayerScoreItem::GetDefaultZombieGameTable();
  ASSERT_EQ(zombies.size(), 7u);
  for (const auto& row : zombies) EXPECT_NE(row.Type, Kind::BOSS_KILL);
  EXPECT_EQ(PlayerScoreItem::GetDefaultNonZombieGameTable().size(), 5u);

  std::vector<PlayerScoreItem> rows{PlayerScoreItem(Kind::ZOMBIE_KILL), PlayerScoreItem(Kind::HEADSHOT)};
  PlayerScoreItem kill(Kind::ZOMBIE_KILL);
  kill.ScoreXP = 100;
  rows[0].AddItem(kill);
  rows[0].AddItem(kill);
  EXPECT_EQ(PlayerScoreItem::GetTotalKills(rows), 2);
  // Each kill of 100 is jittered by up to 4 on its own, so two of them add up to between 192 and
  // 208.
  EXPECT_GE(PlayerScoreItem::GetTotalScore(rows), 192);
  EXPECT_LE(PlayerScoreItem::GetTotalScore(rows), 208);
}

}  // namespace
