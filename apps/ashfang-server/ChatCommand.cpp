#include "apps/ashfang-server/ChatCommand.h"

#include <cstdio>

#include "apps/ashfang-server/ServiceCommandLine.h"
#include "services/chat/server/ChatServer.h"

void ChatCommand::PrintUsage() {
  std::printf(
      "  chat [--listen ADDR:PORT] [--settings FILE]\n"
      "        runs the chat service (default 127.0.0.1, a free port)\n");
}

int ChatCommand::Run(const std::vector<std::string>& args) {
  ServiceCommandLine::Flags flags;
  std::string error;
  if (!ServiceCommandLine::ParseFlags(args, {"listen", "settings"}, flags, error)) {
    std::fprintf(stderr, "ashfang-server chat: %s\n", error.c_str());
    PrintUsage();
    return 2;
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
    settings.port = static_cast<std::uint16_t>(port);
  }
  ServiceCommandLine::Warn("chat", settings.InsecureChoices());
  services::chat::ChatServer server(settings);
  if (!server.Start(&error)) {
    std::fprintf(stderr, "ashfang-server chat: %s\n", error.c_str());
    return 1;
  }
  std::printf("ashfang-server chat: listening on %s:%d\n", settings.bindAddress.c_str(), static_cast<int>(server.Port()));
  std::fflush(stdout);
  ServiceCommandLine::WaitForStop([&] { return server.IsRunning(); });
  server.Stop();
  return 0;
}
