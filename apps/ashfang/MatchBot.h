#pragma once

#include "apps/ashfang/BotTrigger.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <optional>
#include <random>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace ui {
class UiDriver;
}
class RemotePlayer;

// Plays the local player of an online match as a person at the controls would: it reads the
// match as any peer sees it (the network manager's player list and their avatars, the zombies
// on the map, the carried-flag flags of the players) and answers through the injected look and
// move axes and the HUD's shoot button only. It hunts the nearest enemy in reach: a player of
// the other team (anyone else in a free-for-all), or a zombie in the survival modes. In capture
// the flag it plays for the flags: it goes for the enemy's flag (at its base or where a carrier
// dropped it), chases a player who carries its own team's flag, brings its own dropped flag back,
// and carries a taken flag to its own base; on the way it shoots enemies in its line of fire.
class MatchBot {
 public:
  static constexpr const char* LOOK_X = "Mouse X";
  static constexpr const char* LOOK_Y = "Mouse Y";
  static constexpr const char* MOVE_X = "Joystick Move X";
  static constexpr const char* MOVE_Y = "Joystick Move Y";
  static constexpr const char* SHOOT_BUTTON = BotTrigger::SHOOT_BUTTON;
  static constexpr float FIRE_RANGE = 60.0f;
  // Nearer than this it stops closing in and strafes while it shoots.
  static constexpr float CLOSE_RANGE = 8.0f;
  // Playing for the flags it shoots only enemies this near: a fight farther off costs more time
  // than the flag gains.
  static constexpr float FLAG_FIGHT_RANGE = 15.0f;

  // `zombies`: the mode has zombies to fight; `teams`: players of one team spare each other;
  // `flags`: the match is won by capturing flags.
  MatchBot(ui::UiDriver& ui, bool zombies, bool teams, bool flags, std::uint32_t seed);
  ~MatchBot();
  MatchBot(const MatchBot&) = delete;
  MatchBot& operator=(const MatchBot&) = delete;

  // Once a frame, after the engine stepped.
  void Frame();
  void Release();

  engine::GameObject* Target() const { return target_.Get(); }
  long long FireFrames() const { return trigger_.Frames(); }
  long long MoveFrames() const { return moveFrames_; }
  // Frames in which it had a target: an enemy player or a zombie in sight.
  long long HuntFrames() const { return huntFrames_; }

  // The local player's avatar in the match, or none.
  static RemotePlayer* LocalAvatar();
  // The nearest living enemy player from `from` as the room shows them: other players, and in
  // team modes only those of another team than `team`.
  static RemotePlayer* NearestEnemy(const engine::Vector3& from, bool teams, std::uint8_t team);
  // Where the bot aims at a player: the middle of the body's hit zone as the avatar stands.
  static engine::Vector3 BodyOf(const RemotePlayer& player);
  // Whether the local player's room table says it carries a flag.
  static bool CarriesFlag();
  // The room's player who carries `team`'s flag (the "PHF" of his table), or 0.
  static std::int32_t CarrierOf(std::uint8_t team);
  // The avatar of a room player, or none.
  static RemotePlayer* AvatarOf(std::int32_t actor);
  // In capture the flag, where a player of `team` goes next for the flags.
  static std::optional<engine::Vector3> FlagGoal(std::uint8_t team);
  // Whether a shot from `from` at the player's body reaches him.
  static bool InLineOfFire(const engine::Vector3& from, const RemotePlayer& player);
  // The nearest living enemy whose body is in the line of fire from `from` within `range`.
  static RemotePlayer* NearestEnemyInSight(const engine::Vector3& from, bool teams, std::uint8_t team, float range);

 private:
  engine::Vector2 Steer(const engine::Transform& view, const engine::Vector3& point);
  // Aims at `aim` and works the trigger as a semi-automatic asks, within FIRE_RANGE.
  void Shoot(const engine::Transform& view, const engine::Vector3& eye, const engine::Vector3& aim);
  // Walks toward `goal` along the walkable way, shooting any enemy in the line of fire.
  void PlayForFlags(const engine::Transform& view, const engine::Vector3& eye, const engine::Vector3& goal,
                    std::uint8_t team);
  // Whether the walk toward a goal is held up by something: then for a while it steps aside.
  bool Stuck(const engine::Vector3& eye);
  void SetFire(bool on) { trigger_.Set(on); }
  void SetMove(float x, float y);
  void SetMove(const engine::Vector2& move);
  // The move stick that walks the view's body toward `point` whichever way it looks.
  static engine::Vector2 MoveToward(const engine::Transform& view, const engine::Vector3& point);

  ui::UiDriver& ui_;
  bool zombies_;
  bool teams_;
  bool flags_;
  std::minstd_rand random_;
  engine::Ref<engine::GameObject> target_;
  BotTrigger trigger_{ui_};
  long long moveFrames_ = 0;
  long long huntFrames_ = 0;
  float scanDirection_ = 1.0f;
  int scanFrames_ = 0;
  // A trigger pull: held while aimed for a few frames, then let go, as a semi-automatic asks.
  bool pulled_ = true;
  int triggerFrames_ = 0;
  float releaseSide_ = 1.0f;
  float strafe_ = 1.0f;
  int strafeFrames_ = 0;
  engine::Vector3 lastEye_{0.0f, 0.0f, 0.0f};
  int stuckFrames_ = 0;
  int unstickFrames_ = 0;
  engine::Vector2 unstick_{0.0f, 0.0f};
};
