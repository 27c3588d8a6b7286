/*
 * Decides whether an attempt may go ahead by counting timestamps, in seconds, in a window per key.
 * An attempt first sweeps and trims old entries, then either gets a wait time or is recorded, all
 * under one lock. A password attempt is recorded in two windows, account with address and account
 * alone, and is later settled by PasswordAccepted or CancelPasswordAttempt, or left standing as a
 * failure. Both settling calls find the attempt by its timestamp, so they need the same now that
 * BeginPasswordAttempt was given.
 */
#include "services/cloud/server/LoginThrottle.h"

#include <algorithm>

namespace services {
namespace {

// Past this many tracked keys, keys with nothing left in their window are dropped.
constexpr std::size_t kSweepAbove = 10000;
// How long a successful login keeps its address exempt from the account-wide count.
constexpr std::int64_t kKnownAddressSeconds = 30LL * 24 * 60 * 60;

// The line break separates the parts, so "ab" with "c" and "a" with "bc" get different keys.
std::string PairKey(const std::string& account, const std::string& address) {
  return "pw:" + account + "\n" + address;
}

}  // namespace

LoginThrottle::LoginThrottle(CloudThrottleSettings settings) : settings_(settings) {}

void LoginThrottle::Trim(Window& window, std::int64_t now, int seconds) {
  while (!window.empty() && window.front() <= now - seconds) window.pop_front();
}

// Expects a trimmed window. With limit 3, 60 seconds, entries 100, 110, 120 and now 130, the entry
// at 100 must expire, so the wait is 100 + 60 - 130 = 30. Indexing from the back also covers
// windows longer than the limit, which exempt addresses can cause account-wide.
std::int64_t LoginThrottle::WaitFor(const Window& window, int limit, int seconds, std::int64_t now) {
  if (limit <= 0 || static_cast<int>(window.size()) < limit) return 0;
  return std::max<std::int64_t>(1, window[window.size() - static_cast<std::size_t>(limit)] + seconds - now);
}

// Removes one entry, the latest that matches, so other attempts made in the same second stay
// counted. next(it).base() is the forward iterator to the element it points at.
void LoginThrottle::TakeBack(Window& window, std::int64_t at) {
  const auto it = std::find(window.rbegin(), window.rend(), at);
  if (it != window.rend()) window.erase(std::next(it).base());
}

// The caller holds mutex_ and must not yet hold references into windows_, since entries are erased
// here.
void LoginThrottle::Sweep(std::int64_t now) {
  if (windows_.size() + knownAddresses_.size() < kSweepAbove) return;
  const int longest = std::max({settings_.addressWindowSeconds, settings_.accountWindowSeconds,
                                settings_.reportWindowSeconds, settings_.eventWindowSeconds});
  std::erase_if(windows_, [&](const auto& entry) { return entry.second.empty() || entry.second.back() <= now - longest; });
  std::erase_if(knownAddresses_, [&](const auto& entry) { return entry.second <= now - kKnownAddressSeconds; });
}

std::int64_t LoginThrottle::AttemptFromAddress(const std::string& address, std::int64_t now) {
  return Take("addr:" + address, settings_.attemptsPerAddress, settings_.addressWindowSeconds, now);
}

std::int64_t LoginThrottle::Take(const std::string& key, int limit, int windowSeconds, std::int64_t now) {
  if (limit <= 0) return 0;
  std::lock_guard lock(mutex_);
  Sweep(now);
  Window& window = windows_[key];
  Trim(window, now, windowSeconds);
  if (const auto wait = WaitFor(window, limit, windowSeconds, now)) return wait;
  window.push_back(now);
  return 0;
}

std::int64_t LoginThrottle::BeginPasswordAttempt(const std::string& account, const std::string& address,
                                                 std::int64_t now) {
  const int seconds = settings_.accountWindowSeconds;
  std::lock_guard lock(mutex_);
  Sweep(now);
  const std::string pairKey = PairKey(account, address);
  Window& pair = windows_[pairKey];
  Trim(pair, now, seconds);
  // Inserting here may rehash the map, but unordered_map keeps references to its elements valid,
  // so pair still holds.
  Window& all = windows_["pw:" + account];
  Trim(all, now, seconds);
  const auto known = knownAddresses_.find(pairKey);
  const bool owner = known != knownAddresses_.end() && known->second > now - kKnownAddressSeconds;
  std::int64_t wait = WaitFor(pair, settings_.failuresPerAccountAddress, seconds, now);
  // A known address skips the account-wide limit but not its own. If pair asks 0 seconds and all
  // asks 45, a stranger waits 45 and the owner goes on.
  if (!owner) wait = std::max(wait, WaitFor(all, settings_.failuresPerAccount, seconds, now));
  if (wait > 0) return wait;
  // A limit of zero or less is switched off, so nothing is stored for it.
  if (settings_.failuresPerAccountAddress > 0) pair.push_back(now);
  if (settings_.failuresPerAccount > 0) all.push_back(now);
  return 0;
}

void LoginThrottle::CancelPasswordAttempt(const std::string& account, const std::string& address,
                                          std::int64_t now) {
  std::lock_guard lock(mutex_);
  for (const std::string& key : {PairKey(account, address), "pw:" + account})
    if (const auto it = windows_.find(key); it != windows_.end()) TakeBack(it->second, now);
}

void LoginThrottle::PasswordAccepted(const std::string& account, const std::string& address, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const std::string pairKey = PairKey(account, address);
  // The address's earlier failures were its owner's typing; the account-wide ones stay.
  windows_.erase(pairKey);
  // Takes back just this attempt, so a login by the owner does not clear the count of guesses made
  // elsewhere.
  if (const auto it = windows_.find("pw:" + account); it != windows_.end()) TakeBack(it->second, now);
  knownAddresses_[pairKey] = now;
}

}  // namespace services
