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

  // False with `error` on a flag not in `allowed` or a flag without its value. "--help" (or
  // "-h") always, and "--dev" when allowed, stand alone without a value.
  static bool ParseFlags(const std::vector<std::string>& args, const std::set<std::string>& allowed, Flags& flags,
                         std::string& error);
  // "ADDR:PORT", with IPv6 addresses in brackets: "[::1]:5056".
  static bool ParseListen(const std::string& text, std::string& address, int& port);
  // True, having said why, when the ticket secret is the built-in development value and
  // `--dev` was not given: anyone could sign tickets for any player.
  static bool RefuseDevelopmentSecret(const std::string& command, const std::string& ticketSecret, const Flags& flags);
  // Prints each warning to the error stream under the command's name.
  static void Warn(const std::string& command, const std::vector<std::string>& warnings);
  // From here on SIGINT and SIGTERM ask WaitForStop to return; set before the program says
  // it listens, so that a stop sent at once is not lost.
  static void CatchStopSignals();
  // Blocks until a stop signal arrives or `running` turns false.
  static void WaitForStop(const std::function<bool()>& running);
};
