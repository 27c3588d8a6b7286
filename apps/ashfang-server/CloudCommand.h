#pragma once

#include <string>
#include <vector>

// `ashfang-server cloud ...`: runs the game backend, or one operator command against its
// store. Returns the process exit code.
class CloudCommand {
 public:
  static int Run(const std::vector<std::string>& args);
  static void PrintUsage();
};
