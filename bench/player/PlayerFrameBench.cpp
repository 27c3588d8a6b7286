// One frame of the local player alone (input, look, movement with its ground checks, body) on
// the test yard, beside one raw Bullet step of the same scene's world: "ratio" is player / raw.

#include "content/Content.h"
#include "core/GameClock.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/TitleData.h"
#include "core/items/EncryptedList.h"
#include "core/items/WeaponInfo.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/HorizontalBob.h"
#include "player/input/InputControl.h"
#include "player/manager/PlayerManager.h"
#include "player/input/SmoothMouseLook.h"
#include "player/body/VerticalBob.h"

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Sets up the whole scene in order: saves and title data go in before the driver exists and the
// scenes load, so the player starts with the equipped rifle and full health. The log pointer
// handed back points into the returned driver and dies with it.
std::unique_ptr<engine::TestDriver> StartPlayer(engine::LogCapture*& logs) {
  SaveManager::ResetForTests();
  SaveManager::InitCloud(std::nullopt);
  RegisterContent();
  TitleData::SetSource({});
  TitleData::SetStartingValuesSource({});
  TitleData::Clear();
  TitleData::Set("cash", "500");
  TitleData::Set("gold", "5");
  TitleData::Set("health", "100");
  auto rifle = std::make_shared<WeaponInfo>();
  rifle->ID = rifle->Name = "ak47";
  rifle->IsEquipped = true;
  rifle->EquipSlot = HUDSlot::WEAPON_FIRST;
  rifle->Ammo = 150;
  rifle->Damage = 48;
  TitleData::Set("inventory_new", *EncryptedList::Serialize({rifle}));
  engine::EngineOptions options = engine::TestDriver::DeterministicOptions();
  options.randomSeed = 7;
  auto driver = std::make_unique<engine::TestDriver>(options);
  logs = &driver->logs();
  Layers::Register();
  Tags::Register();
  driver->LoadScene("PlayerTestMap");
  engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive);
  // This wait is capped at 2.0f and its result is not looked at, which is why the caller tests the
  // manager again before using it.
  driver->RunUntil([] { return PlayerManager::Instance() && PlayerManager::Instance()->wasInit; }, 2.0f);
  driver->Seconds(2.5f);  // on the floor, weapon drawn
  return driver;
}

void BM_PlayerFrame(benchmark::State& state) {
  engine::LogCapture* logs = nullptr;
  auto driver = StartPlayer(logs);
  PlayerManager* manager = PlayerManager::Instance();
  if (!manager || !manager->fpsPlayer) {
    state.SkipWithError("the player did not start");
    return;
  }
  FPSPlayer& body = *manager->fpsPlayer;
  InputControl& input = *body.InputComponent;
  SmoothMouseLook& look = *body.MouseLookComponent;
  FPSRigidBodyWalker& walker = *body.FPSWalkerComponent;
  HorizontalBob& hozBob = *body.HorizontalBobComponent;
  VerticalBob& vertBob = *body.VerticalBobComponent;
  btDiscreteDynamicsWorld& bullet = engine::PhysicsWorld::Current()->bullet();
  // The press and the stick stay held until ReleaseAll below, so the timed frames measure a player
  // who is walking and turning rather than standing idle.
  engine::InputInjector::PressTouchButton("Forward");
  engine::InputInjector::SetStick("LookStick", {0.3f, 0.0f});
  driver->Frames(2);

  // Both parts run inside the library's own timing, so its reported time is their sum; these two
  // totals keep them apart.
  Clock::duration rawTime{}, playerTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // With zero substeps Bullet takes exactly one step of the given length and carries no leftover
    // time over, so each iteration pays for one whole step.
    bullet.stepSimulation(0.02f, 0, 0.02f);
    const auto t1 = Clock::now();
    // The components are called directly instead of through a driver frame, so nothing else in the
    // scene falls between t1 and t2. The late updates come after all the plain ones.
    input.Update();
    look.Update();
    walker.FixedUpdate();
    walker.Update();
    body.Update();
    hozBob.Update();
    vertBob.Update();
    body.LateUpdate();
    manager->LateUpdate();
    const auto t2 = Clock::now();
    rawTime += t1 - t0;
    playerTime += t2 - t1;
    benchmark::DoNotOptimize(walker.inputY);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_bullet_step_us"] = std::chrono::duration<double, std::micro>(rawTime).count() / n;
  state.counters["player_frame_us"] = std::chrono::duration<double, std::micro>(playerTime).count() / n;
  // Both counts are in the same clock's ticks, so the unit cancels: 300 ticks of player over 100
  // of raw step give 3.
  state.counters["ratio"] =
      rawTime.count() > 0 ? static_cast<double>(playerTime.count()) / static_cast<double>(rawTime.count()) : 0.0;
  engine::InputInjector::ReleaseAll();
  // The references taken above point into the driver's scene, so none may be used from here on.
  driver.reset();
  SaveManager::ResetForTests();
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
