/*
 * Runs the chat service alone and blocks until a stop signal arrives or the server ends by itself.
 * Run starts from the defaults, lets the settings file and then --listen override them, and checks
 * the resulting ticket secret before it builds the server. It returns 2 for a wrong command line,
 * 1 for a settings, secret or start failure, and 0 for help or a normal stop.
 */
#include "apps/ashfang-server/ChatCommand.h"

#include <cstdio>

#include "apps/ashfang-server/ServiceCommandLine.h"
#include "services/chat/server/ChatServer.h"

void ChatCommand::PrintUsage() {
  std::printf(
      "  chat [--listen ADDR:PORT] [--settings FILE] [--dev]\n"
      "        runs the chat service (default 127.0.0.1, a free port); it refuses the built-in\n"
      "        development ticket secret unless --dev is given\n");
}

int ChatCommand::Run(const std::vector<std::string>& args) {
  ServiceCommandLine::Flags flags;
  std::string error;
  if (!ServiceCommandLine::ParseFlags(args, {"listen", "settings", "dev"}, flags, error)) {
    std::fprintf(stderr, "ashfang-server chat: %s\n", error.c_str());
    PrintUsage();
    return 2;
  }
  if (flags.contains("help")) {
    PrintUsage();
    return 0;
  }
  services::chat::ChatServerSettings settings = services::chat::ChatServerSettings::Defaults();
  if (flags.contains("settings") && !settings.ApplyFile(flags["settings"], error)) {
    std::fprintf(stderr, "ashfang-server chat: %s\n", error.c_str());
    return 1;
  }
  if (flags.contains("listen")) {
    int port = 0;
    if (!ServiceCommandLine::ParseListen(flags["listen"], settings.bindAddress, port)) {
      std::fprintf(stderr, "ashfang-server chat: --listen wants ADDR:PORT\n");
      return 2;
    }
    // The cast loses nothing, since ParseListen has already limited the port to 65535.
    settings.port = static_cast<std::uint16_t>(port);
  }
  if (ServiceCommandLine::RefuseDevelopmentSecret("chat", settings.ticketSecret, flags)) return 1;
  ServiceCommandLine::Warn("chat", settings.InsecureChoices());
  ServiceCommandLine::CatchStopSignals();
  services::chat::ChatServer server(settings);
  if (!server.Start(&error)) {
    std::fprintf(stderr, "ashfang-server chat: %s\n", error.c_str());
    return 1;
  }
  std::printf("ashfang-server chat: listening on %s:%d\n", settings.bindAddress.c_str(), static_cast<int>(server.Port()));
  // Output to a pipe is buffered, so without the flush a parent process would not see the port
  // while the server runs.
  std::fflush(stdout);
  ServiceCommandLine::WaitForStop([&] { return server.IsRunning(); });
  server.Stop();
  return 0;
}
