#pragma once

#include <string>
#include <vector>

// `ashfang-server all ...`: the game backend, the room service and the chat service in one
// process, sharing one service-ticket secret. Returns the process exit code.
class AllCommand {
 public:
  static int Run(const std::vector<std::string>& args);
  static void PrintUsage();
};
