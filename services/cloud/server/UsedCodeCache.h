#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

// Remembers single-use sign-in codes until they would have expired anyway, so that a code
// or signature seen once is refused the second time.
class UsedCodeCache {
 public:
  // False when the code was already used.
  bool Consume(const std::string& code, std::int64_t expiresAt, std::int64_t now);

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::int64_t> used_;
};

}  // namespace services
