/*
 * Picks the service named by the first argument and hands the remaining ones to its command, whose
 * result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "apps/ashfang-server/AllCommand.h"
#include "apps/ashfang-server/CloudCommand.h"
#include "apps/ashfang-server/RoomsCommand.h"
#if ASHFANG_WITH_CHAT
#include "apps/ashfang-server/ChatCommand.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::printf("usage: ashfang-server SERVICE [options]\n\nservices:\n");
    CloudCommand::PrintUsage();
    RoomsCommand::PrintUsage();
#if ASHFANG_WITH_CHAT
    ChatCommand::PrintUsage();
#endif
    AllCommand::PrintUsage();
    // The same text is printed in both cases, but a missing service counts as a usage error.
    return args.empty() ? 2 : 0;
  }
  const std::string service = args[0];
  // Drops the service name, so each command finds its own first argument at index 0.
  args.erase(args.begin());
  if (service == "cloud") return CloudCommand::Run(args);
  if (service == "rooms") return RoomsCommand::Run(args);
#if ASHFANG_WITH_CHAT
  if (service == "chat") return ChatCommand::Run(args);
#endif
  if (service == "all") return AllCommand::Run(args);
  std::fprintf(stderr, "ashfang-server: unknown service \"%s\"\n", service.c_str());
  return 2;
}
