/*
 * Parses flags and listen addresses, checks the ticket secret and handles stopping for the service
 * commands. The signal handler only sets a process-wide flag, which WaitForStop polls together
 * with the caller's own running test. A command calls CatchStopSignals before it starts its
 * servers and WaitForStop once they are up.
 */
#include "apps/ashfang-server/ServiceCommandLine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "services/common/ServiceSettings.h"

namespace {

// Not cleared anywhere, so a stop that comes before WaitForStop is kept.
std::atomic<bool> gStopRequested{false};

extern "C" void OnServiceStopSignal(int) { gStopRequested = true; }

}  // namespace

bool ServiceCommandLine::ParseFlags(const std::vector<std::string>& args, const std::set<std::string>& allowed,
                                    Flags& flags, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      flags["help"] = "";
      continue;
    }
    // Has to come before the general case, which would take the argument after --dev as its value.
    if (flag == "--dev" && allowed.contains("dev")) {
      flags["dev"] = "";
      continue;
    }
    if (!flag.starts_with("--") || !allowed.contains(flag.substr(2))) {
      error = "unknown option " + flag;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return false;
    }
    flags[flag.substr(2)] = args[++i];
  }
  return true;
}

bool ServiceCommandLine::ParseListen(const std::string& text, std::string& address, int& port) {
  // Splits at the last colon, so "[::1]:5056" gives "[::1]" and "5056"; the brackets are then
  // removed.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  std::string host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int value = 0;
  for (const char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Tested after each digit, so a long number is refused before the int can overflow. Port 0
    // passes.
    if (value > 65535) return false;
  }
  // Written only once everything has parsed, so a failure leaves the caller's address and port
  // unchanged.
  address = host;
  port = value;
  return true;
}

bool ServiceCommandLine::RefuseDevelopmentSecret(const std::string& command, const std::string& ticketSecret,
                                                 const Flags& flags) {
  if (ticketSecret != services::ServiceSettings::kDevTicketSecret || flags.contains("dev")) return false;
  std::fprintf(stderr,
               "ashfang-server %s: the ticketSecret is the built-in development value: with it anyone can sign a "
               "ticket for any player. Set the backend's ticketSecret in a --settings file, or pass --dev for a "
               "development server\n",
               command.c_str());
  return true;
}

void ServiceCommandLine::Warn(const std::string& command, const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) std::fprintf(stderr, "ashfang-server %s: warning: %s\n", command.c_str(), w.c_str());
}

void ServiceCommandLine::CatchStopSignals() {
  std::signal(SIGINT, OnServiceStopSignal);
  std::signal(SIGTERM, OnServiceStopSignal);
}

void ServiceCommandLine::WaitForStop(const std::function<bool()>& running) {
  // Repeating the installation does no harm and covers a caller that has not done it.
  CatchStopSignals();
  while (!gStopRequested && running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
