#pragma once

#include "core/GameType.h"

#include <string>

namespace engine {
class GameObject;
}

// What the local player asks of the mission controller, which sits above the player in the
// build. The controller implements it and registers itself for the running engine while it
// lives; without one the player behaves as in a solo mission that is not paused.
class MissionSession {
 public:
  virtual ~MissionSession() = default;

  virtual GameType CurrentGameType() const = 0;
  // The solo pause (pause menu, mission end).
  virtual bool IsPaused() const = 0;
  // The cursor is captured while this is set.
  virtual bool ShowCursor() const = 0;
  virtual bool IsZombieGame() const = 0;
  virtual bool IsTeamGame() const = 0;
  // The local player died in a solo mission.
  virtual void FailGame() = 0;
  // The HUD's infinity sign beside the ammunition label; nullptr when the scene has none.
  virtual engine::GameObject* InfinitySprite() const = 0;
  // Templates of the solo grenade and mine; empty when the scene sets none.
  virtual std::string GrenadeTemplate() const = 0;
  virtual std::string MineTemplate() const = 0;

  // The mission or match has ended.
  virtual bool GameEnded() const { return false; }
  // The solo pause menu (the HUD's pause button).
  virtual void PauseGame() {}
  // Leaves a pause: the pause menu hides, the controls and the crosshair come back.
  virtual void ResumeGame(bool /*fromDead*/) {}
  // Sprite name of the current quest kind's icon.
  virtual std::string GameIcon() const { return {}; }

  // The registered controller of the running engine, or nullptr.
  static MissionSession* Current();
  static void Register(MissionSession& session);
  static void Unregister(const MissionSession& session);

  static GameType GameTypeNow() { return Current() ? Current()->CurrentGameType() : GameType::LOCAL; }
  static bool IsNetworkGame() { return GameTypeNow() != GameType::LOCAL; }
};
