/*
 * Makes an Engine the current one and forwards nearly all its work to the World it owns.
 * Construction checks the options, binds the main thread, seeds Random and builds the World, then
 * remembers the engine and world that were current before. Destruction puts those two back, so
 * overlapping engines must be destroyed in the reverse order of their creation.
 */
#include "engine/Engine.h"

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace engine {

struct Engine::Impl {
  explicit Impl(const EngineOptions& options) : world(options) {}
  World world;
  Engine* previous = nullptr;
  World* previousWorld = nullptr;
  int pauseListener = 0;
};

namespace {

Engine* g_current = nullptr;

EngineOptions Checked(EngineOptions options) {
  // Written as a negated comparison so that NaN, for which every comparison is false, is replaced
  // too.
  if (!(options.fixedFrameDelta > 0.0f) || !std::isfinite(options.fixedFrameDelta)) {
    Log::Warning("engine: the fixed frame delta must be above zero; using 1/60 s");
    options.fixedFrameDelta = 1.0f / 60.0f;
  }
  if (options.workerThreads < 1) options.workerThreads = 1;
  // Seeding and Step() test only the deterministic flag, so lockstep has to set it here first.
  if (options.lockstep) options.deterministic = true;
  return options;
}

std::uint32_t SeedFor(const EngineOptions& options) {
  if (options.randomSeed != 0) return options.randomSeed;
  if (options.deterministic) return 1;
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // Folds the high half of the count into the low 32 bits: 0x500000003 gives 3 ^ 5 = 6.
  const auto seed = static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
  return seed == 0 ? 1u : seed;
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(Checked(options)) {
  MainThread::BindToCurrentThread();
  Random::InitState(SeedFor(options_));
  impl_ = std::make_unique<Impl>(options_);
  impl_->previous = g_current;
  impl_->previousWorld = World::CurrentOrNull();
  g_current = this;
  World::SetCurrent(&impl_->world);
  // A fresh engine starts a fresh run: a quit asked of an earlier one does not carry over.
  Application::ClearQuitRequest();
  // The listener captures this, so the destructor must remove it by the id kept here.
  impl_->pauseListener = Application::AddPauseListener([this](bool paused) { SetPaused(paused); });
  if (options_.lockstep) {
    MainThread::SetLockstep(true);
    Clock::FollowSimulation(true);
  }
}

Engine::~Engine() {
  Application::RemovePauseListener(impl_->pauseListener);
  // Runs while this engine and its world are still current, so OnDestroy code can still reach them
  // through Engine::Current().
  impl_->world.Shutdown();
  if (options_.lockstep) {
    MainThread::SetLockstep(false);
    Clock::FollowSimulation(false);
  }
  g_current = impl_->previous;
  World::SetCurrent(impl_->previousWorld);
  // Must come last, since the saved pointers live in impl_.
  impl_.reset();
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("engine: no Engine exists; create one before touching engine objects");
    std::abort();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::Step() {
  Step(options_.deterministic ? options_.fixedFrameDelta : impl_->world.RealDeltaSinceLastFrame());
}

// The second test passes a quit request on to the world once, not again on later frames.
void Engine::Step(float unscaledDeltaSeconds) {
  impl_->world.Step(unscaledDeltaSeconds);
  // Application::Quit may be asked from anywhere; the components hear of it between frames.
  if (Application::quitRequested() && !impl_->world.quitRequested()) impl_->world.Quit();
}

void Engine::Quit() { impl_->world.Quit(); }
bool Engine::quitRequested() const { return impl_->world.quitRequested(); }
void Engine::SetPaused(bool paused) { impl_->world.SetPaused(paused); }

RoutineScheduler& Engine::routines() { return impl_->world.routines(); }

int Engine::AddFixedStepHook(Hook hook) { return impl_->world.AddHook(World::HookKind::FixedStep, std::move(hook)); }
int Engine::AddPreUpdateHook(Hook hook) { return impl_->world.AddHook(World::HookKind::PreUpdate, std::move(hook)); }
int Engine::AddLateFrameHook(Hook hook) { return impl_->world.AddHook(World::HookKind::LateFrame, std::move(hook)); }
// All three kinds of hook are registered with the same world, so the id alone is enough here.
void Engine::RemoveHook(int id) { impl_->world.RemoveHook(id); }

void* Engine::FindService(std::type_index type) const { return impl_->world.FindService(type); }
// The shared_ptr<void> keeps the deleter of the real type, so the service is destroyed correctly
// despite the erased type.
void* Engine::AddService(std::type_index type, std::shared_ptr<void> service) {
  return impl_->world.AddService(type, std::move(service));
}

}  // namespace engine
