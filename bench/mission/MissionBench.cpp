// A whole solo mission played by the bot, headless at a fixed time step of 0.02 s: the quest's
// map with the gameplay scene over it, every component of the frame running, the bot aiming and
// firing through injected input, until the mission ends or 300 simulated seconds pass.
// The player starts with the shipped starting inventory. Only the engine's frames are timed;
// the bot's input and the test for the mission's end are left out.
// "sim_x_realtime" is simulated seconds per wall second of frames (the aim is at least 60 on
// one core), "frame_us" the wall time of one frame, "idle_frame_us" the same scene's frame with
// the bot standing still, as a baseline of the same run, and "ratio" frame_us / idle_frame_us.
// "sim_x_cpu" is sim_x_realtime in the main thread's processor time, which other processes on
// the core do not inflate.

#include "apps/ashfang/BotPilot.h"
#include "backend/TitleKeys.h"
#include "content/Content.h"
#include "content/TitleDataBuilder.h"
#include "core/GameClock.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/TitleData.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "engine/input/InputInjector.h"
#include "missions/GameManager.h"
#include "missions/LevelManager.h"
#include "missions/quests/QuestManager.h"
#include "player/manager/PlayerManager.h"
#include "ui/UiDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time: on a shared machine the wall clock also counts the time other
// processes held the core.
std::chrono::nanoseconds ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}
constexpr float kFrame = 0.02f;
constexpr float kMissionBound = 300.0f;

// The first mission map the content has, else the player's test yard.
std::string MapScene() {
  for (const std::string_view scene : LevelManager::SCENES)
    if (engine::SceneManager::HasScene(scene)) return std::string(scene);
  return "PlayerTestMap";
}

std::unique_ptr<engine::TestDriver> StartMission(std::string& map) {
  SaveManager::ResetForTests();
  SaveManager::InitCloud(std::nullopt);
  RegisterContent();
  TitleData::SetSource({});
  TitleData::SetStartingValuesSource({});
  TitleData::Clear();
  // The shipped title data, as the backend hands it out, with the tuning the mission reads.
  std::string error;
  if (const auto title = TitleDataBuilder::Assemble(TitleDataBuilder::DefaultFolder(), error)) {
    for (const auto& [key, value] : *title) TitleData::Set(key, value);
    TitleKeys::Parse(*title);
  }
  TitleData::Set("cash", "500");
  TitleData::Set("gold", "5");
  TitleData::Set("health", "100");
  // The inventory is the shipped starting one, boosts and all, as a new player has it.

  engine::EngineOptions options = engine::TestDriver::DeterministicOptions();
  options.fixedFrameDelta = kFrame;
  options.randomSeed = 1;
  auto driver = std::make_unique<engine::TestDriver>(options);
  Layers::Register();
  Tags::Register();
  // What the briefing and the loading screen leave behind for a kill quest.
  const QuestInfo quest = QuestManager::CreateNewQuestWithSequenceDiffculty(QuestType::KILL_AMOUNT);
  QuestManager::AddQuest(quest);
  SaveManager::SetString(SaveManager::SaveSettings::CURRENT_QUEST_ID, quest.QuestID);
  map = MapScene();
  driver->LoadScene(map);
  // A mission map's level manager loads the gameplay scene over itself; the yard leaves it to us.
  if (!driver->RunUntil([] { return engine::FindObjectOfType<GameManager>() != nullptr; }, 1.0f))
    engine::SceneManager::LoadScene(LevelManager::SCENE_GAME, engine::LoadSceneMode::Additive);
  driver->RunUntil([] {
    const PlayerManager* player = engine::FindObjectOfType<PlayerManager>();
    return player && player->wasInit;
  }, 10.0f);
  return driver;
}

void BM_BotMission(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    state.PauseTiming();
    std::string map;
    auto driver = StartMission(map);
    if (const PlayerManager* player = engine::FindObjectOfType<PlayerManager>(); !player || !player->wasInit) {
      state.SkipWithError(("the player did not start on " + map).c_str());
      return;
    }
    auto ui = std::make_unique<ui::UiDriver>(*driver);
    auto bot = std::make_unique<BotPilot>(*ui, BotGoal::KILL, 1);
    state.ResumeTiming();

    // Only the engine's frames are timed: the bot's input and the end test are the harness.
    long long frames = 0;
    double simulated = 0.0;
    Clock::duration stepping{};
    std::chrono::nanoseconds steppingCpu{};
    engine::Ref<GameManager> manager(engine::FindObjectOfType<GameManager>());
    while (simulated < kMissionBound) {
      const auto c0 = ThreadCpu();
      const auto t0 = Clock::now();
      driver->engine().Step();
      stepping += Clock::now() - t0;
      steppingCpu += ThreadCpu() - c0;
      simulated += engine::Time::unscaledDeltaTime();
      ++frames;
      if (!manager) manager = engine::FindObjectOfType<GameManager>();
      if (manager && (manager->IsGameEnded || manager->IsGameFailed)) break;
      bot->Frame();
    }
    const double wall = std::chrono::duration<double>(stepping).count();

    // The baseline: the same scene, a second of frames with nobody at the controls.
    bot->Release();
    const auto t1 = Clock::now();
    constexpr int kIdleFrames = 50;
    for (int i = 0; i < kIdleFrames; ++i) driver->engine().Step();
    const double idle = std::chrono::duration<double>(Clock::now() - t1).count();

    state.PauseTiming();
    const GameManager* game = engine::FindObjectOfType<GameManager>();
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["sim_seconds"] = simulated;
    state.counters["sim_x_realtime"] = wall > 0 ? simulated / wall : 0.0;
    const double cpu = std::chrono::duration<double>(steppingCpu).count();
    state.counters["sim_x_cpu"] = cpu > 0 ? simulated / cpu : 0.0;
    state.counters["frame_us"] = frames ? wall * 1e6 / static_cast<double>(frames) : 0.0;
    state.counters["idle_frame_us"] = idle * 1e6 / kIdleFrames;
    state.counters["ratio"] = idle > 0 && frames ? (wall / static_cast<double>(frames)) / (idle / kIdleFrames) : 0.0;
    state.counters["ended"] = game && (game->IsGameEnded || game->IsGameFailed) ? 1 : 0;
    state.counters["fire_frames"] = static_cast<double>(bot->FireFrames());
    bot.reset();
    ui.reset();
    engine::InputInjector::ReleaseAll();
    driver.reset();
    SaveManager::ResetForTests();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BotMission)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
