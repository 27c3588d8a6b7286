/*
 * Runs the game backend, or opens its database directly for one operator command and exits. Run
 * reads a first argument without a leading dash as the operator command, picks the flags that go
 * with it, and builds the settings the same way on both paths, so the same --db and --settings
 * lead to the same database. Serve polls a stop flag of its own, set by this file's signal
 * handler. Usage errors return 2 and other failures 1.
 */
#include "apps/ashfang-server/CloudCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "apps/ashfang-server/ServerPaths.h"
#include "apps/ashfang-server/ServiceCommandLine.h"
#include "services/cloud/server/CloudServer.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/cloud/server/OperatorCommands.h"
#include "services/cloud/server/SqliteCloudStore.h"

namespace {

// Shared by the signal handler and the loop in Serve. Nothing clears it, so a signal that arrives
// before the loop begins still ends it.
std::atomic<bool> stopRequested{false};

extern "C" void OnStopSignal(int) { stopRequested = true; }

using Flags = std::map<std::string, std::string>;

// Flags that stand alone, without a value.
const std::set<std::string> kSwitches{"dev", "help"};

// Reads from index first, which lets Run step over the command word. A repeated flag keeps its
// last value. On false, flags may already hold the options read before the bad one.
bool ParseFlags(const std::vector<std::string>& args, std::size_t first, const std::set<std::string>& allowed,
                Flags& flags, std::string& error) {
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      flags["help"] = "";
      continue;
    }
    if (!flag.starts_with("--") || !allowed.contains(flag.substr(2))) {
      error = "unknown option " + flag;
      return false;
    }
    // Tested after the allowed set, so "ban --dev" is an unknown option, while "--dev" for the
    // server takes no value.
    if (kSwitches.contains(flag.substr(2))) {
      flags[flag.substr(2)] = "";
      continue;
    }
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return false;
    }
    // The increment steps over the value: for "--db a.db" at index 0 it stores args[1], and the
    // loop goes on at index 2.
    flags[flag.substr(2)] = args[++i];
  }
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "ashfang-server cloud: %s\n", message.c_str());
  return 1;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "ashfang-server cloud: %s\n", message.c_str());
  CloudCommand::PrintUsage();
  return 2;
}

std::int64_t NowUnix() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Blocks the calling thread and looks at the stop flag every 100 milliseconds. A signal and a
// server that ends by itself both give 0; a failed start gives 1.
int Serve(const services::CloudServerSettings& settings) {
  // Caught before the server says it listens, so that a stop sent at once is not lost.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  services::CloudServer server(settings);
  if (server.Start() == 0) return Fail("the backend could not start");
  std::printf("ashfang-server cloud: listening on %s\n", server.BaseUrl().c_str());
  std::fflush(stdout);
  while (!stopRequested && server.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.Stop();
  return 0;
}

}  // namespace

void CloudCommand::PrintUsage() {
  std::printf(
      "  cloud [--listen ADDR:PORT] [--db FILE] [--title-data FILE] [--outbox DIR] [--settings FILE] [--dev]\n"
      "        runs the game backend (default 127.0.0.1, a free port, the user's data folder); it refuses\n"
      "        the built-in development secrets unless --dev is given\n"
      "  cloud reload-title-data [--db FILE] [--title-data FILE] [--settings FILE]\n"
      "        replaces the title data with the file's\n"
      "  cloud ban --player ID --reason TEXT [--db FILE] [--settings FILE]\n"
      "  cloud unban --player ID --reason TEXT [--db FILE] [--settings FILE]\n");
}

int CloudCommand::Run(const std::vector<std::string>& args) {
  std::string command;
  std::size_t first = 0;
  // "cloud --db x.db" therefore starts the server, while "cloud ban --player 7" leaves command as
  // "ban" and starts reading flags at index 1.
  if (!args.empty() && !args[0].starts_with("-")) {
    command = args[0];
    first = 1;
  }
  // Each command gets its own set, so a flag that has no effect there, such as --listen with ban,
  // is refused instead of being ignored.
  std::set<std::string> allowed{"db", "settings"};
  if (command.empty()) allowed.insert({"listen", "title-data", "outbox", "dev"});
  else if (command == "reload-title-data") allowed.insert("title-data");
  else if (command == "ban" || command == "unban") allowed.insert({"player", "reason"});
  else return Usage("unknown command \"" + command + "\"");

  Flags flags;
  std::string error;
  if (!ParseFlags(args, first, allowed, flags, error)) return Usage(error);
  // Help is answered before the settings file is read or a folder is created.
  if (flags.contains("help")) {
    CloudCommand::PrintUsage();
    return 0;
  }

  namespace fs = std::filesystem;
  services::CloudServerSettings settings = services::CloudServerSettings::Defaults();
  const std::string dataFolder = ServerPaths::DataFolder();
  settings.databasePath = (fs::path(dataFolder) / "cloud.db").string();
  settings.outboxPath = (fs::path(dataFolder) / "outbox").string();
  settings.titleDataPath = ServerPaths::DefaultTitleData();
  // Applied after the default paths and before the flags, so that the file overrides the former
  // and the flags override the file.
  if (flags.contains("settings") && !settings.ApplyFile(flags["settings"], error)) return Fail(error);
  if (flags.contains("listen") && !ServiceCommandLine::ParseListen(flags["listen"], settings.listenAddress, settings.port))
    return Usage("--listen wants ADDR:PORT");
  if (flags.contains("db")) settings.databasePath = flags["db"];
  if (flags.contains("title-data")) settings.titleDataPath = flags["title-data"];
  if (flags.contains("outbox")) settings.outboxPath = flags["outbox"];

  std::error_code ec;
  const fs::path dbFolder = fs::path(settings.databasePath).parent_path();
  // Skipped for a bare file name, whose parent path is empty. The error code overload reports
  // failure without throwing.
  if (!dbFolder.empty()) fs::create_directories(dbFolder, ec);

  if (command.empty()) {
    // Only the server path makes this check; operator commands neither need nor accept --dev.
    const auto development = settings.DevelopmentSecrets();
    if (!development.empty() && !flags.contains("dev")) {
      std::string names;
      for (const auto& name : development) names += (names.empty() ? "" : ", ") + name;
      return Fail("the settings still hold the built-in development secrets (" + names +
                  "): with them anyone can forge sign-ins and tickets. Set them in a --settings file "
                  "(an empty secret turns its sign-in off), or pass --dev for a development server");
    }
    // The path is empty when no file stood in the data folder and neither settings nor flags named
    // one. This is a warning, and the server starts all the same.
    if (settings.titleDataPath.empty())
      std::fprintf(stderr,
                   "ashfang-server cloud: no title-data file found; a new database starts without title data "
                   "(give --title-data FILE)\n");
    return Serve(settings);
  }

  // Operator commands work on the database itself and do not go through a running backend.
  auto store = services::SqliteCloudStore::Open({settings.databasePath, 1, settings.busyTimeoutMs}, error);
  if (!store) return Fail(error);
  services::OperatorCommands::Outcome outcome;
  if (command == "reload-title-data") {
    outcome = services::OperatorCommands::ReloadTitleData(*store, settings.titleDataPath);
  } else {
    // Only ban and unban get here, since other names were turned away above. ParseFlags does not
    // require any flag, and without this test operator[] would pass on an empty player or reason.
    if (!flags.contains("player") || !flags.contains("reason")) return Usage(command + " needs --player and --reason");
    outcome = command == "ban" ? services::OperatorCommands::Ban(*store, flags["player"], flags["reason"], NowUnix())
                               : services::OperatorCommands::Unban(*store, flags["player"], flags["reason"], NowUnix());
  }
  // A failure message goes to the error stream with code 1, a success message to standard output.
  if (!outcome.ok) return Fail(outcome.message);
  std::printf("%s\n", outcome.message.c_str());
  return 0;
}
