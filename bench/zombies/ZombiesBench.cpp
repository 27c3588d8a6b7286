// One frame of 100 zombies chasing the player over a yard of pillars, with their AI, motor,
// animator, navigation and physics (the whole engine frame), beside a bare Detour crowd stepping
// 100 agents on the same mesh in the same run: "ratio" is zombies / crowd.
//
// The cost grows as the zombies close in and crowd round the player, so both sides first run
// kWarmFrames untimed frames and the benchmark measures the steady state after them (the
// iteration count is fixed: kWarmFrames + kMeasuredFrames frames in all). "cpu_ratio" is the
// same ratio in this thread's processor time, which other processes on the core do not inflate.
// "pairs" is the physics broadphase's pair count at the end.

#include "bench/common/DetourCrowdBaseline.h"
#include "content/MissionTemplates.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/zombies/AIZombie.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/MissionHooks.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

// This thread's processor time: on a shared machine the wall clock also counts the time other
// processes held the core.
std::chrono::nanoseconds ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

constexpr int kZombies = 100;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 2000;
constexpr int kMeasuredFrames = 1000;

void Box(const Vector3& at, const Vector3& size) {
  engine::GameObject& object = engine::GameObject::Create("Block");
  object.transform().SetPosition(at);
  object.AddComponent<engine::BoxCollider>().SetSize(size);
}

bool OnPillar(const Vector3& p) {
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      if ((i + j) % 2 == 0 && std::abs(p.x - (i * 10.0f + 3.0f)) < 2.5f && std::abs(p.z - (j * 10.0f - 2.0f)) < 2.5f)
        return true;
  return false;
}

std::vector<Vector3> Starts(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> spread(-27.0f, 27.0f);
  std::vector<Vector3> points;
  while (static_cast<int>(points.size()) < kZombies) {
    const Vector3 p(spread(random), 0, spread(random));
    if (!OnPillar(p) && engine::Distance(p, Vector3(0)) > 8.0f) points.push_back(p);
  }
  return points;
}

void BM_ZombiesFrame(benchmark::State& state) {
  engine::TestDriver driver;
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  Layers::Register();
  Tags::Register();
  RegisterMissionTemplates();
  Box({0, -0.5f, 0}, {60, 1, 60});
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      if ((i + j) % 2 == 0) Box({i * 10.0f + 3.0f, 1.5f, j * 10.0f - 2.0f}, {3, 3, 3});

  // The player walks a circle round the middle, so paths keep changing.
  engine::GameObject& player = engine::GameObject::Create("Player");
  MissionHooks& hooks = MissionHooks::Current();
  hooks.playerTransform = [&player] { return &player.transform(); };
  MissionHooks::Quest quest;
  hooks.currentQuest = [&quest] { return &quest; };
  EnemyRegistry::Current().Init();
  const std::vector<Vector3> starts = Starts(11);
  static const char* const kinds[] = {"VexineNetwork", "DoctorHalvekNetwork", "BurnVictimNetwork", "MechanicNetwork",
                                      "RottenNetwork"};
  for (int i = 0; i < kZombies; ++i) {
    engine::GameObject* zombie =
        engine::Instantiate(kinds[i % 5], starts[static_cast<std::size_t>(i)], engine::Quaternion(1, 0, 0, 0));
    AIZombie& ai = *zombie->GetComponent<AIZombie>();
    ai.Init();
    ai.SetStats(100, 0, 2.0f, 0, 3, false);
  }
  int frame = 0;
  const auto movePlayer = [&] {
    const float a = 0.4f * static_cast<float>(++frame) * kFrame;
    player.transform().SetPosition({18.0f * std::cos(a), 0, 18.0f * std::sin(a)});
  };
  for (int i = 0; i < 30; ++i) {
    movePlayer();
    driver.engine().Step();
  }

  // The baseline: a Detour crowd on the baked mesh, its agents chasing the same player.
  const std::shared_ptr<engine::NavMeshData> mesh = engine::NavWorld::Current()->mesh();
  DetourCrowdBaseline crowd(mesh->mesh(), starts, {0.35f, 1.8f, 2.0f, 4.0f});
  Vector3 crowdTarget(1e9f);

  Clock::duration zombiesTime{}, crowdTime{};
  std::chrono::nanoseconds zombiesCpu{}, crowdCpu{};
  const auto step = [&](bool timed) {
    movePlayer();
    const auto c0 = ThreadCpu();
    const auto t0 = Clock::now();
    driver.engine().Step();
    const auto t1 = Clock::now();
    const auto c1 = ThreadCpu();
    const Vector3 target = player.transform().position();
    if (engine::Distance(target, crowdTarget) > 1.0f) {
      crowdTarget = target;
      crowd.MoveTo(-1, target);
    }
    crowd.Update(kFrame);
    const auto t2 = Clock::now();
    const auto c2 = ThreadCpu();
    if (!timed) return;
    zombiesTime += t1 - t0;
    crowdTime += t2 - t1;
    zombiesCpu += c1 - c0;
    crowdCpu += c2 - c1;
  };
  for (int i = 0; i < kWarmFrames; ++i) step(false);
  for (auto _ : state) step(true);
  const double n = static_cast<double>(state.iterations());
  state.counters["zombies_us"] = std::chrono::duration<double, std::micro>(zombiesTime).count() / n;
  state.counters["crowd_us"] = std::chrono::duration<double, std::micro>(crowdTime).count() / n;
  state.counters["ratio"] =
      crowdTime.count() > 0 ? static_cast<double>(zombiesTime.count()) / static_cast<double>(crowdTime.count()) : 0;
  state.counters["cpu_ratio"] =
      crowdCpu.count() > 0 ? static_cast<double>(zombiesCpu.count()) / static_cast<double>(crowdCpu.count()) : 0;
  state.counters["alive"] = EnemyRegistry::Current().LiveEnemies();
  state.counters["pairs"] = engine::PhysicsWorld::Current()->bullet().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
}
BENCHMARK(BM_ZombiesFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

}  // namespace

BENCHMARK_MAIN();
