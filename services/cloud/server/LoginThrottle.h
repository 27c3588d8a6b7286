#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "services/cloud/server/CloudServerSettings.h"

namespace services {

// Sliding windows of recent attempts, kept in memory: login-like requests per network
// address, and failures (wrong passwords, recovery mails) per account. A key over its
// limit is refused until its oldest counted attempt leaves the window.
class LoginThrottle {
 public:
  explicit LoginThrottle(CloudThrottleSettings settings);

  // Counts one attempt; seconds to wait when the address is over its limit, else 0.
  std::int64_t AttemptFromAddress(const std::string& address, std::int64_t now);
  // Seconds the account stays refused, 0 when it may try.
  std::int64_t AccountRefusedFor(const std::string& account, std::int64_t now);
  void RecordAccountFailure(const std::string& account, std::int64_t now);
  void ForgetAccount(const std::string& account);

 private:
  using Window = std::deque<std::int64_t>;
  static void Trim(Window& window, std::int64_t now, int seconds);
  void Sweep(std::int64_t now);

  CloudThrottleSettings settings_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> addresses_;
  std::unordered_map<std::string, Window> accounts_;
};

}  // namespace services
