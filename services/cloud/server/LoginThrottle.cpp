#include "services/cloud/server/LoginThrottle.h"

#include <algorithm>

namespace services {
namespace {

// Past this many tracked keys, keys with nothing left in their window are dropped.
constexpr std::size_t kSweepAbove = 10000;

}  // namespace

LoginThrottle::LoginThrottle(CloudThrottleSettings settings) : settings_(settings) {}

void LoginThrottle::Trim(Window& window, std::int64_t now, int seconds) {
  while (!window.empty() && window.front() <= now - seconds) window.pop_front();
}

void LoginThrottle::Sweep(std::int64_t now) {
  if (addresses_.size() + accounts_.size() < kSweepAbove) return;
  const auto stale = [now](int seconds) {
    return [now, seconds](const auto& entry) { return entry.second.empty() || entry.second.back() <= now - seconds; };
  };
  std::erase_if(addresses_, stale(settings_.addressWindowSeconds));
  std::erase_if(accounts_, stale(settings_.accountWindowSeconds));
}

std::int64_t LoginThrottle::AttemptFromAddress(const std::string& address, std::int64_t now) {
  if (settings_.attemptsPerAddress <= 0) return 0;
  std::lock_guard lock(mutex_);
  Sweep(now);
  Window& window = addresses_[address];
  Trim(window, now, settings_.addressWindowSeconds);
  if (static_cast<int>(window.size()) >= settings_.attemptsPerAddress)
    return std::max<std::int64_t>(1, window.front() + settings_.addressWindowSeconds - now);
  window.push_back(now);
  return 0;
}

std::int64_t LoginThrottle::AccountRefusedFor(const std::string& account, std::int64_t now) {
  if (settings_.failuresPerAccount <= 0) return 0;
  std::lock_guard lock(mutex_);
  const auto it = accounts_.find(account);
  if (it == accounts_.end()) return 0;
  Trim(it->second, now, settings_.accountWindowSeconds);
  if (static_cast<int>(it->second.size()) < settings_.failuresPerAccount) return 0;
  return std::max<std::int64_t>(1, it->second.front() + settings_.accountWindowSeconds - now);
}

void LoginThrottle::RecordAccountFailure(const std::string& account, std::int64_t now) {
  if (settings_.failuresPerAccount <= 0) return;
  std::lock_guard lock(mutex_);
  Sweep(now);
  Window& window = accounts_[account];
  Trim(window, now, settings_.accountWindowSeconds);
  window.push_back(now);
  while (static_cast<int>(window.size()) > settings_.failuresPerAccount) window.pop_front();
}

void LoginThrottle::ForgetAccount(const std::string& account) {
  std::lock_guard lock(mutex_);
  accounts_.erase(account);
}

}  // namespace services
