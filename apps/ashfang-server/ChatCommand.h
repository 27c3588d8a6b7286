#pragma once

#include <string>
#include <vector>

// `ashfang-server chat ...`: runs the chat service. Returns the process exit code.
class ChatCommand {
 public:
  static int Run(const std::vector<std::string>& args);
  static void PrintUsage();
};
