#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "services/cloud/server/CloudServerSettings.h"

namespace services {

// Sliding windows of recent attempts, kept in memory. A key over its limit is refused until
// its oldest counted attempt leaves the window. Each check counts in the same step, so that
// simultaneous attempts cannot all slip through one check.
//
// Passwords are counted per account and address: a guesser elsewhere locks out only
// itself. A slower count per account covers guessers spread over many addresses; it spares
// the addresses the account has logged in from lately, so its owner still gets in.
class LoginThrottle {
 public:
  explicit LoginThrottle(CloudThrottleSettings settings);

  // Counts one login-like request; seconds to wait when the address is over its limit, else 0.
  std::int64_t AttemptFromAddress(const std::string& address, std::int64_t now);

  // Counts one password attempt for the account from the address, as a failure until
  // PasswordAccepted says otherwise. Seconds to wait when refused (nothing counted), else 0.
  std::int64_t BeginPasswordAttempt(const std::string& account, const std::string& address, std::int64_t now);
  // Takes back the attempt just begun, when it was never judged.
  void CancelPasswordAttempt(const std::string& account, const std::string& address, std::int64_t now);
  // Takes back the attempt just begun and remembers the address as the owner's.
  void PasswordAccepted(const std::string& account, const std::string& address, std::int64_t now);

  // Counts one use of a limited action (a recovery mail, a report, a logged event) against
  // `key`; seconds to wait when `limit` uses in `windowSeconds` were made already, else 0.
  std::int64_t Take(const std::string& key, int limit, int windowSeconds, std::int64_t now);

 private:
  using Window = std::deque<std::int64_t>;
  static void Trim(Window& window, std::int64_t now, int seconds);
  static std::int64_t WaitFor(const Window& window, int limit, int seconds, std::int64_t now);
  static void TakeBack(Window& window, std::int64_t at);
  void Sweep(std::int64_t now);

  CloudThrottleSettings settings_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  // account + address -> when it last logged in.
  std::unordered_map<std::string, std::int64_t> knownAddresses_;
};

}  // namespace services
