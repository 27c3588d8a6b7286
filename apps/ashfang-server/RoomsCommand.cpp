/*
 * Runs the room service alone and blocks until a stop signal arrives or the server ends by itself.
 * Settings merges the file and the listen address over what the caller passes in, and Run adds
 * --shards on top before it checks the ticket secret and starts the server. The secret is checked
 * on the merged settings, so one given in the file counts.
 */
#include "apps/ashfang-server/RoomsCommand.h"

#include <cstdio>
#include <string>

#include "apps/ashfang-server/ServiceCommandLine.h"
#include "services/rooms/server/RoomServer.h"

void RoomsCommand::PrintUsage() {
  std::printf(
      "  rooms [--listen ADDR:PORT] [--settings FILE] [--shards N] [--dev]\n"
      "        runs the room service (default 127.0.0.1, a free port); it refuses the built-in\n"
      "        development ticket secret unless --dev is given; --shards spreads the connections\n"
      "        over N transport hosts on one port, each on a thread of its own (default 1)\n");
}

// An empty settingsFile or listen means it was not given and leaves the settings as they are. The
// address goes last and so wins over the file.
bool RoomsCommand::Settings(const std::string& settingsFile, const std::string& listen,
                            services::rooms::RoomServerSettings& settings, std::string& error) {
  if (!settingsFile.empty() && !settings.ApplyFile(settingsFile, error)) return false;
  if (!listen.empty() && !ServiceCommandLine::ParseListen(listen, settings.bindAddress, settings.port)) {
    error = "--listen wants ADDR:PORT";
    return false;
  }
  return true;
}

int RoomsCommand::Run(const std::vector<std::string>& args) {
  ServiceCommandLine::Flags flags;
  std::string error;
  if (!ServiceCommandLine::ParseFlags(args, {"listen", "settings", "shards", "dev"}, flags, error)) {
    std::fprintf(stderr, "ashfang-server rooms: %s\n", error.c_str());
    PrintUsage();
    return 2;
  }
  if (flags.contains("help")) {
    PrintUsage();
    return 0;
  }
  services::rooms::RoomServerSettings settings = services::rooms::RoomServerSettings::Defaults();
  // operator[] gives an empty string for a flag that was not given, which Settings skips. It also
  // adds the key, so contains() can no longer tell afterwards whether these two were given.
  if (!Settings(flags["settings"], flags["listen"], settings, error)) {
    std::fprintf(stderr, "ashfang-server rooms: %s\n", error.c_str());
    return 1;
  }
  if (flags.contains("shards")) {
    const std::string& text = flags["shards"];
    // At most two digits reach std::stoi, so it can neither throw nor overflow. "08" gives 8,
    // while "100", "-1" and an empty value become 0 and fail the range test.
    const bool digits = !text.empty() && text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos;
    const int shards = digits ? std::stoi(text) : 0;
    if (shards < 1 || shards > services::rooms::RoomServerSettings::kMaxShards) {
      std::fprintf(stderr, "ashfang-server rooms: --shards wants a number from 1 to %d\n",
                   services::rooms::RoomServerSettings::kMaxShards);
      return 2;
    }
    settings.shards = shards;
  }
  if (ServiceCommandLine::RefuseDevelopmentSecret("rooms", settings.ticketSecret, flags)) return 1;
  ServiceCommandLine::Warn("rooms", settings.InsecureChoices());
  ServiceCommandLine::CatchStopSignals();
  services::rooms::RoomServer server(settings);
  if (server.Start() == 0) {
    std::fprintf(stderr, "ashfang-server rooms: cannot listen on %s:%d\n", settings.bindAddress.c_str(), settings.port);
    return 1;
  }
  // The port is asked of the running server, because by default it is a free one not known from
  // the settings.
  std::printf("ashfang-server rooms: listening on %s:%d\n", settings.bindAddress.c_str(), server.Port());
  std::fflush(stdout);
  ServiceCommandLine::WaitForStop([&] { return server.IsRunning(); });
  server.Stop();
  return 0;
}
