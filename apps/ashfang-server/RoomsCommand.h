#pragma once

#include <string>
#include <vector>

namespace services::rooms {
struct RoomServerSettings;
}

// `ashfang-server rooms ...`: runs the room service. Returns the process exit code.
class RoomsCommand {
 public:
  static int Run(const std::vector<std::string>& args);
  static void PrintUsage();
  // The settings of `--settings FILE` and `--listen ADDR:PORT` over the defaults; false with
  // `error` when either is wrong.
  static bool Settings(const std::string& settingsFile, const std::string& listen,
                       services::rooms::RoomServerSettings& settings, std::string& error);
};
