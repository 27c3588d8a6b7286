#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// Argon2id password hashes in libsodium's self-describing text form (salt and cost inside).
// Each hash takes a lot of memory on purpose, so only a few run at once, and only a few more
// wait for them: past that a request is turned away at once rather than holding a server
// thread that other players' requests need.
class PasswordHasher {
 public:
  PasswordHasher(unsigned long long opsLimit, std::size_t memLimit, int maxConcurrent, int maxWaiting = 8);

  // Empty when the hasher is busy or hashing failed (out of memory).
  std::string Hash(std::string_view password);
  // Nothing when the hasher is busy.
  std::optional<bool> Verify(const std::string& hash, std::string_view password);

  // The right to run one hash, handed back when it goes.
  class Lease {
   public:
    explicit Lease(PasswordHasher& hasher) : hasher_(&hasher) {}
    ~Lease();
    Lease(Lease&& other) noexcept : hasher_(other.hasher_) { other.hasher_ = nullptr; }
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

   private:
    PasswordHasher* hasher_;
  };
  // Waits for a free slot while few others wait; nothing when the queue is full.
  std::optional<Lease> Acquire();

 private:
  void Release();

  unsigned long long opsLimit_;
  std::size_t memLimit_;
  int slots_;
  int maxWaiting_;
  std::mutex mutex_;
  std::condition_variable freed_;
  int running_ = 0;
  int waiting_ = 0;
};

}  // namespace services
