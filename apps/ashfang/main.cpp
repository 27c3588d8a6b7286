// The game client. Headless, it runs the road from start-up to the main menu: the embedded
// backend (unless --cloud names one), a guest login, the load of the player's data, the push
// of changed keys, one line per stage. With --bot it goes on through a solo mission played by
// the bot and back to the menu, and closes with a summary line.

#include "apps/ashfang/EmbeddedServices.h"
#include "apps/ashfang/HeadlessRoad.h"
#include "apps/ashfang/MatchRoad.h"
#include "backend/CloudBackend.h"
#include "content/Content.h"
#include "core/Helpers.h"
#include "core/ThreadSafeRandom.h"
#include "content/EmbeddedBackend.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/TestDriver.h"
#include "services/chat/ChatClient.h"
#include "services/cloud/ConnectivityCheck.h"
#include "services/rooms/RoomClient.h"
#include "social/BackendFrontLocal.h"
#include "store/StoreStartup.h"
#include "ui/UiDriver.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: ashfang [options]\n"
    "  --headless       run without a window (the default when no display is set)\n"
    "  --frames N       stop after N frames (default: run until quit)\n"
    "  --seed N         seed the game's random numbers (default: from the clock)\n"
    "  --fixed-dt S     deterministic run: every frame advances S seconds\n"
    "  --bot            play a solo mission from the menu and come back (headless)\n"
    "  --quest ID       the quest the bot plays (default: the mission map's first)\n"
    "  --list-quests    print the mission map's quests (ids for --quest) and stop (headless)\n"
    "  --match MODE     with --bot: play an online match of MODE from the menu's multiplayer lobby\n"
    "                   and come back (survival, team-survival, deathmatch, team-deathmatch, ctf)\n"
    "  --room ID        with --match: join the custom room ID instead of matchmaking; 'new' creates\n"
    "                   one and prints its id\n"
    "  --players N      with --match: the players the match is for (default 1)\n"
    "  --matches N      with --match: stay on for N matches in a row, each after the results'\n"
    "                   countdown of the one before (default 1), then go back to the menu\n"
    "  --device NAME    play as the device NAME (a guest account of its own per device)\n"
    "  --development    behave as a development build (short match rounds)\n"
    "  --data-dir DIR   folder for the player's files\n"
    "  --cloud URL      talk to the game backend at URL instead of starting one inside\n"
    "  --rooms H:P      talk to the room service at H:P instead of starting one inside\n"
    "  --chat H:P       talk to the chat service at H:P instead of starting one inside\n"
    "  --help           show this help\n"
    "\n"
    "bash scripts/run [options] builds the client and runs the main job: the bot's solo\n"
    "mission with --headless --bot --seed 1 --fixed-dt 0.02 --frames 120000, followed by\n"
    "the options given (where an option comes twice, the later one counts).\n";

constexpr int kUsageError = 2;
// The shell's convention for a run ended by a signal: 128 + the signal's number.
constexpr int kStoppedBySignal = 128;
// How long the start-up waits for a backend named by --cloud to answer before giving up.
constexpr int kBackendCheckAttempts = 3;

struct ClientOptions {
  bool headless = false;
  long long frames = 0;  // 0: until quit
  std::optional<std::uint32_t> seed;
  std::optional<float> fixedDelta;
  std::optional<std::string> dataDir;
  std::optional<std::string> cloud;
  std::optional<std::string> rooms;
  std::optional<std::string> chat;
  bool bot = false;
  std::optional<std::string> quest;
  bool listQuests = false;
  std::optional<MultiplayerGameMode> match;
  std::optional<std::string> room;
  int players = 1;
  int matches = 1;
  std::optional<std::string> device;
  bool development = false;
  bool help = false;
};

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Returns nullopt after printing what was wrong.
std::optional<ClientOptions> Parse(int argc, char** argv) {
  ClientOptions options;
  const char* display = std::getenv("DISPLAY");
  options.headless = display == nullptr || *display == '\0';
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ashfang: %s needs a value (try --help)\n", argv[i]);
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    const auto bad = [&](std::string_view text, const char* what) {
      std::fprintf(stderr, "ashfang: %.*s: '%.*s' is not %s\n", static_cast<int>(arg.size()), arg.data(),
                   static_cast<int>(text.size()), text.data(), what);
      return std::nullopt;
    };
    if (arg == "--help") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--bot") {
      options.bot = true;
    } else if (arg == "--list-quests") {
      options.listQuests = true;
    } else if (arg == "--development") {
      options.development = true;
    } else if (arg == "--match") {
      const auto text = value();
      if (!text) return std::nullopt;
      options.match = MatchRoad::ParseMode(*text);
      if (!options.match)
        return bad(*text, "a mode (survival, team-survival, deathmatch, team-deathmatch, ctf)");
    } else if (arg == "--room") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (text->empty() || text->size() > 64) return bad(*text, "a room id");
      options.room = std::string(*text);
    } else if (arg == "--players") {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto players = ParseNumber<int>(*text);
      if (!players || *players < 1 || *players > 8) return bad(*text, "a number of players from 1 to 8");
      options.players = *players;
    } else if (arg == "--matches") {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto matches = ParseNumber<int>(*text);
      if (!matches || *matches < 1 || *matches > 100) return bad(*text, "a number of matches from 1 to 100");
      options.matches = *matches;
    } else if (arg == "--device") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (text->empty() || text->size() > 128) return bad(*text, "a device name");
      options.device = std::string(*text);
    } else if (arg == "--quest") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (text->empty()) return bad(*text, "a quest id");
      options.quest = std::string(*text);
    } else if (arg == "--frames") {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto frames = ParseNumber<long long>(*text);
      if (!frames || *frames < 0) return bad(*text, "a whole number of frames");
      options.frames = *frames;
    } else if (arg == "--seed") {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto seed = ParseNumber<std::uint32_t>(*text);
      if (!seed) return bad(*text, "a seed from 0 to 4294967295");
      options.seed = *seed;
    } else if (arg == "--fixed-dt") {
      const auto text = value();
      if (!text) return std::nullopt;
      const auto delta = ParseNumber<float>(*text);
      if (!delta || !std::isfinite(*delta) || *delta <= 0.0f || *delta > 1.0f)
        return bad(*text, "a frame time in seconds above 0 and at most 1");
      options.fixedDelta = *delta;
    } else if (arg == "--data-dir") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (text->empty()) return bad(*text, "a folder");
      options.dataDir = std::string(*text);
    } else if (arg == "--cloud" || arg == "--rooms" || arg == "--chat") {
      const auto text = value();
      if (!text) return std::nullopt;
      if (text->empty()) return bad(*text, arg == "--cloud" ? "a backend address" : "a host and port");
      if (arg == "--cloud") {
        if (!text->starts_with("http://") && !text->starts_with("https://"))
          return bad(*text, "an http:// or https:// address");
        options.cloud = std::string(*text);
      } else {
        (arg == "--rooms" ? options.rooms : options.chat) = std::string(*text);
      }
    } else {
      std::fprintf(stderr, "ashfang: unknown option '%s' (try --help)\n", argv[i]);
      return std::nullopt;
    }
  }
  // Listing the quests is a run of its own: it takes the place of the bot's mission, so that it
  // can follow the main job's default arguments.
  if (options.listQuests) {
    options.bot = false;
    options.quest.reset();
  }
  if (options.quest && !options.bot) {
    std::fprintf(stderr, "ashfang: --quest needs --bot (try --help)\n");
    return std::nullopt;
  }
  if (options.match && !options.bot) {
    std::fprintf(stderr, "ashfang: --match needs --bot (try --help)\n");
    return std::nullopt;
  }
  if (options.match && options.quest) {
    std::fprintf(stderr, "ashfang: --match and --quest are two roads; give one (try --help)\n");
    return std::nullopt;
  }
  if (options.match && options.fixedDelta) {
    // The peers of a match talk over real sockets at their own pace: a fixed step would run the
    // game clock ahead of the room's.
    std::fprintf(stderr, "ashfang: --match runs in real time; --fixed-dt does not apply (try --help)\n");
    return std::nullopt;
  }
  if (options.room && !options.match) {
    std::fprintf(stderr, "ashfang: --room needs --match (try --help)\n");
    return std::nullopt;
  }
  if (options.bot || options.listQuests) options.headless = true;
  return options;
}

volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// The player's files go here: a folder that exists but refuses writes fails now, with the
// system's reason, rather than at the first save.
bool CheckDataFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the data folder " + folder.string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path probe = folder / ".ashfang-write-check";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (!file) {
    error = "cannot write in the data folder " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  std::fclose(file);
  std::filesystem::remove(probe, ec);
  return true;
}

// A backend elsewhere must answer before the game starts on it; a few bounded tries.
bool CheckBackend(const std::string& url, std::string& error) {
  for (int attempt = 0; attempt < kBackendCheckAttempts; ++attempt) {
    const services::ConnectivityCheck::Result result = services::ConnectivityCheck::Post(url + "/check");
    if (result.ok) return true;
    error = result.error;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<ClientOptions> parsed = Parse(argc, argv);
  if (!parsed) return kUsageError;
  const ClientOptions& options = *parsed;
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
  // Each bot of a match on one machine is a phone of its own, and so a guest of its own.
  if (options.device) engine::Application::SetMachineId(*options.device);
  if (options.development) engine::Application::SetIsDebugBuild(true);
  engine::Application::SetProductName("Ashfang");
  engine::Application::SetVersion(ASHFANG_VERSION);
  if (!options.headless) engine::Log::Info("ashfang: no renderer yet; running headless");

  engine::Settings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data" / "settings.json");
  if (!SaveManager::LoadSettings()) {
    std::fprintf(stderr, "ashfang: the settings hold no save key\n");
    return 1;
  }

  const std::filesystem::path dataDir = engine::Application::persistentDataPath();
  {
    std::string error;
    if (!CheckDataFolder(dataDir, error)) {
      std::fprintf(stderr, "ashfang: %s\n", error.c_str());
      return 1;
    }
  }

  EmbeddedBackend embedded;
  std::string backendUrl;
  if (options.cloud) {
    backendUrl = *options.cloud;
    std::string error;
    if (!CheckBackend(backendUrl, error)) {
      std::fprintf(stderr, "ashfang: the backend at %s does not answer: %s\n", backendUrl.c_str(), error.c_str());
      return 1;
    }
    std::printf("backend: %s\n", backendUrl.c_str());
  } else {
    std::string error;
    if (!embedded.Start(dataDir, error)) {
      std::fprintf(stderr, "ashfang: %s\n", error.c_str());
      return 1;
    }
    backendUrl = embedded.BaseUrl();
    std::printf("backend: embedded on %s\n", backendUrl.c_str());
  }
  // Rooms and chat check the tickets this backend signs, so they share its secret.
  EmbeddedServices services;
  {
    std::string error;
    if (!services.Start(dataDir, options.rooms, options.chat, error)) {
      std::fprintf(stderr, "ashfang: %s\n", error.c_str());
      return 1;
    }
  }
  std::fflush(stdout);
  // The connectivity check asks the backend in use.
  engine::Settings::SetOverride("ping_check", backendUrl + "/check");
  CloudBackend::Connect(backendUrl);

  engine::EngineOptions engineOptions;
  if (options.fixedDelta) {
    // Frames, clocks and every answer follow the simulation: the same seed plays the same game
    // however loaded the machine is.
    engineOptions.lockstep = true;
    engineOptions.fixedFrameDelta = *options.fixedDelta;
    services::rooms::RoomClient::SetAnswerReserver(
        [] { return services::rooms::RoomClient::Delivery(engine::MainThread::Reserve()); });
    services::chat::ChatClient::SetLockstep(true);
  }
  if (options.seed) engineOptions.randomSeed = *options.seed;
  RoadOptions roadOptions;
  // A match's road starts where the start-up ends; the solo road is not taken.
  roadOptions.bot = options.bot && !options.match;
  roadOptions.quest = options.quest;
  roadOptions.listQuests = options.listQuests;
  roadOptions.seed = engineOptions.randomSeed;

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  RegisterContent();
  int exitCode = 0;
  {
    // The test driver owns the engine so that the bot's clicks go through the widgets' own
    // dispatch, as a finger's would.
    engine::TestDriver driver(engineOptions);
    if (options.seed) {
      // The game's own generators start from the clock unless told otherwise.
      Helpers::SeedRandom(*options.seed);
      ThreadSafeRandom::Seed(*options.seed);
    }
    engine::Engine& engine = driver.engine();
    ui::UiDriver ui(driver);
    InstallGameHooks();
    BackendFrontLocal::Install();
    StoreStartup::Install();
    HeadlessRoad road(ui, roadOptions);
    std::unique_ptr<MatchRoad> match;
    if (options.match) {
      MatchRoadOptions matchOptions;
      matchOptions.mode = *options.match;
      matchOptions.room = options.room;
      matchOptions.players = options.players;
      matchOptions.matches = options.matches;
      matchOptions.seed = engineOptions.randomSeed;
      match = std::make_unique<MatchRoad>(ui, road, std::move(matchOptions));
    }
    engine::SceneManager::LoadScene("LoadMainScene");
    engine::Log::Info("ashfang: running");

    // Free-running frames are paced to the target frame rate. Lockstep ones run flat out: each
    // frame waits for the answers it is owed, so nothing needs the wall clock's pace.
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto nextFrame = started;
    long long frames = 0;
    for (; options.frames == 0 || frames < options.frames; ++frames) {
      if (g_stopSignal) engine::Application::Quit();
      engine.Step();
      road.Frame();
      if (match) match->Frame();
      // The driver keeps every log line for tests to read; the client reads none of them.
      if (frames % 600 == 0) driver.logs().Clear();
      if (engine.quitRequested()) break;
      if (match && (match->Finished() || road.Failed())) {
        ++frames;
        break;
      }
      if (!match && (road.Failed() || ((options.bot || options.listQuests) && road.Finished()))) {
        ++frames;
        break;
      }
      if (!engineOptions.lockstep) {
        const int rate = engine::Application::targetFrameRate();
        nextFrame += std::chrono::microseconds(1'000'000 / (rate > 0 ? rate : 60));
        const auto now = Clock::now();
        if (nextFrame > now)
          std::this_thread::sleep_until(nextFrame);
        else
          nextFrame = now;
      }
    }
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    // The frame limit ends the run as a quit does, so components get to save on the way out.
    if (!engine.quitRequested()) engine.Quit();
    road.Frame();
    if (g_stopSignal) {
      std::printf("stopped: the run was interrupted (%s) after %lld frames\n",
                  g_stopSignal == SIGINT ? "Ctrl-C" : "a stop signal", frames);
      exitCode = kStoppedBySignal + static_cast<int>(g_stopSignal);
    } else if (!road.ReachedMenu() || !road.Pushed()) {
      std::printf("failed: the start-up did not reach the main menu and push its keys%s\n",
                  road.StopReason().empty() ? "" : (" (" + road.StopReason() + ")").c_str());
      for (const std::string& line : road.Errors()) std::printf("backend: %s\n", line.c_str());
      exitCode = 1;
    } else if (options.listQuests) {
      if (road.Done()) {
        std::printf("done: the mission map's quests listed\n");
      } else {
        std::printf("failed: %s\n", road.StopReason().empty() ? "the quests were never listed" : road.StopReason().c_str());
        exitCode = 1;
      }
    } else if (match) {
      if (match->Done()) {
        std::printf("done: an online match played and back in the main menu\n");
      } else {
        std::printf("failed: %s\n", match->StopReason().empty() ? "the frame limit came before the match's end"
                                                                 : match->StopReason().c_str());
        exitCode = 1;
      }
    } else if (!options.bot) {
      std::printf("done: main menu reached and keys pushed\n");
    } else if (road.Failed()) {
      std::printf("failed: %s\n", road.StopReason().c_str());
      exitCode = 1;
    } else if (road.Done()) {
      std::printf("done: a solo mission played and back in the main menu\n");
    } else if (!road.StopReason().empty()) {
      // A piece of the road the game does not have yet: said plainly, not a failure.
      std::printf("incomplete: %s\n", road.StopReason().c_str());
    } else {
      std::printf("failed: the frame limit of %lld came before the road's end\n", options.frames);
      exitCode = 1;
    }
    if (options.bot) {
      const std::string summary = match ? match->Summary() : road.Summary();
      if (!summary.empty()) std::printf("%s\n", summary.c_str());
      std::printf("wall time: %.2f s for %lld frames\n", wallSeconds, frames);
    }
    std::fflush(stdout);
  }
  CloudBackend::Disconnect();
  services.Stop();
  embedded.Stop();
  engine::Log::Info("ashfang: stopped");
  return exitCode;
}
