#pragma once

#include "backend/SpawnAction.h"

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the zombies, spawn points, explosives and pickups ask of the mission controller, the
// local player and the match layer, which live above or beside this folder. The mission
// controller fills them in for the running engine when a mission or match starts; an empty hook
// answers the solo default (not paused, not ended, player alive, nothing booked).
struct MissionHooks {
  // The parts of the current quest the enemy side reads.
  struct Quest {
    Difficulty difficulty = Difficulty::MEDIUM;
    bool surviveOrCollect = false;  // SURVIVE_TIME or COLLECT: the spawn queue refills itself
    bool killAmount = false;         // a KillAmountTask: ToKill and Killed count
    int ToKill = 0;
    int Killed = 0;
    std::optional<std::vector<SpawnAction>> Enemies;
    int collectAmount = 0;   // a CollectTask: how many supplies
    int collectKind = 0;     // and which (GAS_CAN 0, AMMO_BOX 1)
  };

  // Score kinds, numbered as the title data's score table.
  enum class Score { HEADSHOT = 0, ZOMBIE_KILL = 1, MELEE_KILL = 4, BOSS_DAMAGE = 5, BOSS_KILL = 6, BARRELL_KILL = 7 };

  // Mission controller.
  std::function<bool()> isPaused;
  std::function<bool()> isGameEnded;
  std::function<bool()> isNetworkGame;
  std::function<bool()> isTutorial;
  std::function<Quest*()> currentQuest;
  std::function<void()> triggerQuestTask;
  // Local player.
  std::function<engine::Transform*()> playerTransform;  // the body the zombies hunt
  std::function<engine::Transform*()> playerCamera;     // its main camera
  std::function<bool()> isPlayerDead;
  std::function<void(engine::GameObject& player, float damage)> applyPlayerDamage;
  std::function<bool()> holdsMeleeWeapon;
  std::function<void(Score score)> bookScore;  // score, cash and texts of one score event
  std::function<void(int cash)> addCash;
  std::function<void()> addKilledZombie;
  std::function<void(std::string_view statistic)> increaseStat;
  std::function<void(std::string_view achievement)> incrementAchievement;
  std::function<void()> addKillStreak;
  // The local player's mine (true) or grenade damage, taken when it throws one.
  std::function<int(bool mine)> thrownExplosiveDamage;
  // Match layer: the local actor, the master, and calls on an explosive's view.
  std::function<int()> localActor;
  std::function<int()> masterActor;
  std::function<void(std::string_view viewName, std::string_view rpc, const std::vector<std::any>& args, bool buffered)>
      sendRpc;

  bool Paused() const { return isPaused && isPaused(); }
  bool GameEnded() const { return isGameEnded && isGameEnded(); }
  bool NetworkGame() const { return isNetworkGame && isNetworkGame(); }
  bool Tutorial() const { return isTutorial && isTutorial(); }
  bool PlayerDead() const { return isPlayerDead && isPlayerDead(); }
  Quest* CurrentQuest() const { return currentQuest ? currentQuest() : nullptr; }
  engine::Transform* Player() const { return playerTransform ? playerTransform() : nullptr; }

  // The hooks of the running engine (each engine starts with none).
  static MissionHooks& Current();
};
