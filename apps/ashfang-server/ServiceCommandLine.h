#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the service commands share: "ADDR:PORT" addresses; and, for the commands other than
// `cloud` (which has switches and its own stop), "--name value" flags and running until SIGINT or
// SIGTERM.
class ServiceCommandLine {
 public:
  using Flags = std::map<std::string, std::string>;

  // False with `error` on a flag not in `allowed` or a flag without its value.
  static bool ParseFlags(const std::vector<std::string>& args, const std::set<std::string>& allowed, Flags& flags,
                         std::string& error);
  // "ADDR:PORT", with IPv6 addresses in brackets: "[::1]:5056".
  static bool ParseListen(const std::string& text, std::string& address, int& port);
  // Prints each warning to the error stream under the command's name.
  static void Warn(const std::string& command, const std::vector<std::string>& warnings);
  // Blocks until a stop signal arrives or `running` turns false.
  static void WaitForStop(const std::function<bool()>& running);
};
