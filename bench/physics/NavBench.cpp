// Our navigation layer beside the bare Detour calls in the same run: "ratio" is ours / raw.

#include "bench/common/DetourCrowdBaseline.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kAgents = 100;
constexpr float kFrame = 1.0f / 60.0f;

// A 60 x 60 yard with a grid of pillars to walk around.
std::shared_ptr<engine::NavMeshData> Yard() {
  engine::NavMeshSource source;
  const engine::Quaternion none(1, 0, 0, 0);
  source.AddBox({0, -0.5f, 0}, none, {60, 1, 60});
  // An even i + j gives a checkerboard of 13 pillars, 3 m wide and standing on the ground at y =
  // 0. The pillar for i = 0, j = 0 is centred at x = 3, z = -2.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j)
      if ((i + j) % 2 == 0) source.AddBox({i * 10.0f + 3.0f, 1.5f, j * 10.0f - 2.0f}, none, {3, 3, 3});
  return engine::NavMeshData::Build(source);
}

// Draws points until enough have passed the pillar test, so the result always has exactly count
// entries and depends only on the seed. The 25 m range stays 5 m inside the yard's edge.
std::vector<Vector3> Points(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> spread(-25.0f, 25.0f);
  std::vector<Vector3> points;
  while (static_cast<int>(points.size()) < count) {
    const Vector3 p(spread(random), 0, spread(random));
    // Keep off the pillars so every agent starts on the mesh.
    const float cx = std::round((p.x - 3.0f) / 10.0f), cz = std::round((p.z + 2.0f) / 10.0f);
    const bool pillar = static_cast<int>(cx + cz) % 2 == 0 && std::abs(p.x - (cx * 10 + 3)) < 2.5f &&
                        std::abs(p.z - (cz * 10 - 2)) < 2.5f && std::abs(cx) <= 2 && std::abs(cz) <= 2;
    if (!pillar) points.push_back(p);
  }
  return points;
}

// Each target circles its own centre at 5 m/s.
Vector3 Target(const Vector3& centre, int index, int frame) {
  // An angular speed of 0.5 rad/s on a 10 m radius gives the 5 m/s. The index shifts each target's
  // phase by one radian.
  const float a = 0.5f * frame * kFrame + static_cast<float>(index);
  return centre + Vector3(10.0f * std::cos(a), 0, 10.0f * std::sin(a));
}

// The first letter of the unit selects both the scale and the counter names, so a unit starting
// with anything but 'm' is reported in microseconds. perIteration is the number of operations in
// one iteration.
void Report(benchmark::State& state, Clock::duration raw, Clock::duration ours, double perIteration, const char* unit) {
  const double n = static_cast<double>(state.iterations()) * perIteration;
  const bool ms = unit[0] == 'm';
  const auto scale = [ms](Clock::duration d) {
    return ms ? std::chrono::duration<double, std::milli>(d).count() : std::chrono::duration<double, std::micro>(d).count();
  };
  state.counters[ms ? "raw_ms" : "raw_us"] = scale(raw) / n;
  state.counters[ms ? "ours_ms" : "ours_us"] = scale(ours) / n;
  state.counters["ratio"] = raw.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(raw.count()) : 0;
}

// One frame of 100 agents chasing moving targets, asking for a new path whenever the target
// has moved more than 1 m (the zombie motor's rule). Raw: a Detour crowd doing the same.
void BM_AgentsFrame(benchmark::State& state) {
  // The driver comes first because the current nav world is dereferenced right below.
  engine::TestDriver driver;
  const std::shared_ptr<engine::NavMeshData> mesh = Yard();
  engine::NavWorld& nav = *engine::NavWorld::Current();
  nav.SetMesh(mesh);
  const std::vector<Vector3> starts = Points(kAgents, 5);
  const std::vector<Vector3> centres = Points(kAgents, 9);

  std::vector<engine::NavMeshAgent*> agents;
  for (const Vector3& start : starts) {
    engine::GameObject& zombie = engine::GameObject::Create("Zombie");
    zombie.transform().SetPosition(start);
    auto& agent = zombie.AddComponent<engine::NavMeshAgent>();
    agent.SetStoppingDistance(2.5f);
    agents.push_back(&agent);
  }

  // The baseline runs on the very mesh given to our world and from the same starts, so the ratio
  // compares the layers and not two meshes.
  DetourCrowdBaseline crowd(mesh->mesh(), starts, {0.5f, 2.0f, 3.5f, 6.0f});

  // The far-off values make every agent ask for a path on the first frame. Both lists then change
  // on the same frames, so both sides do equal work. A target moves about 0.083 m per frame, so
  // the next request comes 13 frames later.
  std::vector<Vector3> ourLast(kAgents, Vector3(1e9f)), rawLast(kAgents, Vector3(1e9f));
  Clock::duration rawTime{}, ourTime{};
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    const auto t0 = Clock::now();
    for (int i = 0; i < kAgents; ++i) {
      const Vector3 target = Target(centres[static_cast<std::size_t>(i)], i, frame);
      if (engine::Distance(target, rawLast[static_cast<std::size_t>(i)]) <= 1.0f) continue;
      rawLast[static_cast<std::size_t>(i)] = target;
      crowd.MoveTo(i, target);
    }
    crowd.Update(kFrame);
    const auto t1 = Clock::now();
    for (int i = 0; i < kAgents; ++i) {
      const Vector3 target = Target(centres[static_cast<std::size_t>(i)], i, frame);
      if (engine::Distance(target, ourLast[static_cast<std::size_t>(i)]) <= 1.0f) continue;
      ourLast[static_cast<std::size_t>(i)] = target;
      agents[static_cast<std::size_t>(i)]->SetDestination(target);
    }
    // Only the agents are updated, not a whole engine frame, to match what the crowd's update
    // covers.
    nav.UpdateAgents(kFrame);
    const auto t2 = Clock::now();
    rawTime += t1 - t0;
    ourTime += t2 - t1;
  }
  Report(state, rawTime, ourTime, 1.0, "ms");
}
BENCHMARK(BM_AgentsFrame)->Unit(benchmark::kMillisecond);

// Corner paths between 64 pairs of points across the yard.
void BM_PathQuery(benchmark::State& state) {
  engine::TestDriver driver;
  const std::shared_ptr<engine::NavMeshData> mesh = Yard();
  engine::NavWorld::Current()->SetMesh(mesh);
  const std::vector<Vector3> from = Points(64, 21), to = Points(64, 22);
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(&mesh->mesh(), 4096);
  const dtQueryFilter filter;
  // Half sizes of the search box: a point snaps to the mesh from up to 2 m sideways and 4 m up or
  // down.
  const float extents[3] = {2, 4, 2};
  Clock::duration rawTime{}, ourTime{};
  std::size_t rawCorners = 0, ourCorners = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i) {
      dtPolyRef a = 0, b = 0;
      float pa[3], pb[3];
      // Detour reads three consecutive floats from this address, so x, y and z must lie next to
      // each other in Vector3.
      query->findNearestPoly(&from[i].x, extents, &filter, &a, pa);
      query->findNearestPoly(&to[i].x, extents, &filter, &b, pb);
      dtPolyRef polys[512];
      int count = 0;
      // This yields a corridor of polygons, which findStraightPath then pulls tight into corner
      // points. Both results are capped at 512 entries.
      query->findPath(a, b, pa, pb, &filter, polys, &count, 512);
      float corners[512 * 3];
      int ncorners = 0;
      query->findStraightPath(pa, pb, polys, count, corners, nullptr, nullptr, &ncorners, 512);
      rawCorners += static_cast<std::size_t>(ncorners);
    }
    const auto t1 = Clock::now();
    for (std::size_t i = 0; i < from.size(); ++i) {
      // The path object is created inside the timed part, so its cost counts as ours.
      engine::NavMeshPath path;
      engine::NavMesh::CalculatePath(from[i], to[i], engine::NavMesh::AllAreas, path);
      ourCorners += path.corners.size();
    }
    const auto t2 = Clock::now();
    rawTime += t1 - t0;
    ourTime += t2 - t1;
  }
  Report(state, rawTime, ourTime, static_cast<double>(from.size()), "us");
  // Compares corner totals over the run, so a 1 doesn't prove that each single path agreed.
  state.counters["corners_match"] = rawCorners == ourCorners ? 1 : 0;
  // Memory from dtAllocNavMeshQuery has to go back through Detour's own free function.
  dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace
