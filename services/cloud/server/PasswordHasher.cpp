/*
 * Limits how many password hashes run at once by counting running and waiting callers under one
 * mutex. Hash and Verify each hold a Lease while libsodium works, and its destructor frees the
 * slot on every return path.
 */
#include "services/cloud/server/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>

#include "services/common/Crypto.h"

namespace services {

// Settings below libsodium's minimum are raised to it, and at least one slot exists, or Acquire
// could never succeed.
PasswordHasher::PasswordHasher(unsigned long long opsLimit, std::size_t memLimit, int maxConcurrent, int maxWaiting)
    : opsLimit_(std::max<unsigned long long>(opsLimit, crypto_pwhash_OPSLIMIT_MIN)),
      memLimit_(std::max<std::size_t>(memLimit, crypto_pwhash_MEMLIMIT_MIN)),
      slots_(std::max(1, maxConcurrent)),
      maxWaiting_(std::max(0, maxWaiting)) {
  Crypto::Init();
}

// A moved-from lease holds null, so a slot is released only once.
PasswordHasher::Lease::~Lease() {
  if (hasher_) hasher_->Release();
}

std::optional<PasswordHasher::Lease> PasswordHasher::Acquire() {
  std::unique_lock lock(mutex_);
  if (running_ >= slots_) {
    if (waiting_ >= maxWaiting_) return std::nullopt;
    ++waiting_;
    // The predicate is checked again on each wakeup, since a newcomer may have taken the slot
    // first.
    freed_.wait(lock, [this] { return running_ < slots_; });
    --waiting_;
  }
  ++running_;
  return std::optional<Lease>(std::in_place, *this);
}

void PasswordHasher::Release() {
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  freed_.notify_one();
}

std::string PasswordHasher::Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  const auto lease = Acquire();
  if (!lease) return {};
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

std::optional<bool> PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const auto lease = Acquire();
  if (!lease) return std::nullopt;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace services
