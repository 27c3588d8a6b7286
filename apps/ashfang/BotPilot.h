#pragma once

#include "apps/ashfang/BotTrigger.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <random>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace ui {
class UiDriver;
}

// What the bot plays for: the quest kind decides whether it stands and shoots, fetches supplies
// or keeps its distance.
enum class BotGoal { KILL, COLLECT, SURVIVE };

// Plays the local player as a person at the controls would: each frame it reads the scene (the
// view, the zombies, the supplies), turns the look through the injected look axes, walks through
// the injected move stick and fires through the HUD's shoot button. Nothing else is touched, so
// the game sees only input. Its choices come from the scene and its own seeded random source, so
// a run at a fixed time step repeats exactly.
class BotPilot {
 public:
  // Names the input it drives.
  static constexpr const char* LOOK_X = "Mouse X";
  static constexpr const char* LOOK_Y = "Mouse Y";
  static constexpr const char* MOVE_X = "Joystick Move X";
  static constexpr const char* MOVE_Y = "Joystick Move Y";
  static constexpr const char* SHOOT_BUTTON = BotTrigger::SHOOT_BUTTON;
  static constexpr const char* NPC_TAG = "NPC";
  // Above the feet, where a head stands on a body without bones.
  static constexpr float HEAD_HEIGHT = 1.6f;
  // Zombies in sight nearer than this are fought before a supply is fetched, and fled in
  // survival; one behind a wall or the stairs is no threat until it comes round.
  static constexpr float THREAT_RANGE = 10.0f;
  static constexpr float FIRE_RANGE = 60.0f;
  // Dropped cash and, outside a collect quest, supplies this near are fetched when no zombie
  // is close; farther ones are left (cash collects itself after a while).
  static constexpr float PICKUP_RANGE = 12.0f;

  BotPilot(ui::UiDriver& ui, BotGoal goal, std::uint32_t seed);
  ~BotPilot();
  BotPilot(const BotPilot&) = delete;
  BotPilot& operator=(const BotPilot&) = delete;

  // Once a frame, after the engine stepped; its input lands at the next frame edge.
  void Frame();
  // Lets go of every control it holds.
  void Release();

  // The zombie it aims at this frame, or none: the nearest in sight, else the nearest.
  engine::GameObject* Target() const { return target_.Get(); }
  // Whether the target is in the line of fire this frame.
  bool TargetInSight() const { return targetInSight_; }
  // The supply or dropped cash it walks to this frame, or none.
  engine::GameObject* Supply() const { return supply_.Get(); }
  bool Firing() const { return trigger_.Held(); }
  // The last aim error in degrees: yaw (positive to the right) and pitch (positive up).
  engine::Vector2 AimError() const { return aimError_; }
  // Frames it held fire.
  long long FireFrames() const { return trigger_.Frames(); }

  // The nearest live zombie from `from`: objects with a live zombie brain, and "NPC"-tagged ones,
  // the first created winning a tie. None when there is none.
  static engine::GameObject* NearestZombie(const engine::Vector3& from);
  // The same, among the zombies whose head is in the line of fire from `from`.
  static engine::GameObject* NearestZombieInSight(const engine::Vector3& from);
  // Whether a shot from `from` at the zombie's head reaches the zombie: nothing a bullet stops at
  // stands between (the zombie's own body parts do not count).
  static bool InLineOfFire(const engine::Vector3& from, engine::GameObject& zombie);
  // Whether a shot from `from` at `point` reaches `target`: nothing a bullet stops at stands
  // between (the target's own parts do not count).
  static bool ClearShot(const engine::Vector3& from, const engine::Vector3& point, const engine::Transform& target);
  // Where to aim on a zombie: its head bone when it has one, else the head's height above it.
  static engine::Vector3 HeadOf(engine::GameObject& zombie);
  // The nearest supply not yet picked up.
  static engine::GameObject* NearestSupply(const engine::Vector3& from);
  // The nearest dropped cash not yet picked up within `range`, or none.
  static engine::GameObject* NearestCash(const engine::Vector3& from, float range);
  // Yaw (positive right) and pitch (positive up) in degrees from the view's facing to `point`.
  static engine::Vector2 AngleTo(const engine::Transform& view, const engine::Vector3& point);
  // The path's next corner on the way from the eye to the goal, or the goal itself off the mesh.
  static engine::Vector3 NextCorner(const engine::Vector3& eye, const engine::Vector3& goal);

 private:
  // Turns the look toward `point`; returns the error before this frame's turn.
  engine::Vector2 Steer(const engine::Transform& view, const engine::Vector3& point);
  // Counts the walk's headway; true while it takes a detour after too little of it.
  bool Detouring(const engine::Vector3& eye);
  void SetFire(bool on) { trigger_.Set(on); }
  void SetMove(float x, float y);

  ui::UiDriver& ui_;
  BotGoal goal_;
  std::minstd_rand random_;
  static constexpr float kNavSearch = 4.0f;
  static constexpr float kCornerReached = 0.6f;

  engine::Ref<engine::GameObject> target_;
  engine::Ref<engine::GameObject> supply_;
  bool targetInSight_ = false;
  engine::Vector2 aimError_{0.0f, 0.0f};
  BotTrigger trigger_{ui_};
  // Searching: which way it scans while nothing is in sight, and how long it keeps that way.
  float scanDirection_ = 1.0f;
  int scanFrames_ = 0;
  float strafe_ = 1.0f;
  int strafeFrames_ = 0;
  // Walking to a goal: where the last stretch began and how many frames it has lasted.
  static constexpr int kStuckFrames = 75;
  static constexpr int kDetourFrames = 150;
  static constexpr float kHeadway = 0.5f;
  engine::Vector3 progressFrom_{0.0f};
  int progressFrames_ = 0;
  int detourFrames_ = 0;
  float detourSide_ = 1.0f;
};
