#pragma once

#include <cstddef>
#include <semaphore>
#include <string>
#include <string_view>

namespace services {

// Argon2id password hashes in libsodium's self-describing text form (salt and cost inside).
// Each hash takes a lot of memory on purpose, so only a few run at once.
class PasswordHasher {
 public:
  PasswordHasher(unsigned long long opsLimit, std::size_t memLimit, int maxConcurrent);

  // Empty when hashing failed (out of memory).
  std::string Hash(std::string_view password);
  bool Verify(const std::string& hash, std::string_view password);

 private:
  unsigned long long opsLimit_;
  std::size_t memLimit_;
  std::counting_semaphore<64> slots_;
};

}  // namespace services
