#pragma once

#include <cstdint>

namespace services::chat {

// A token bucket on a millisecond clock the caller passes in. A burst of 0 lets everything
// through; a rate of 0 never refills.
class ChatRateLimiter {
 public:
  ChatRateLimiter() = default;
  ChatRateLimiter(int perSecond, int burst, std::int64_t nowMs);

  // Takes one token; false when none is left.
  bool Take(std::int64_t nowMs);

 private:
  // Tokens are kept in thousandths so that refills of a few milliseconds are not lost.
  std::int64_t perSecond_ = 0;
  std::int64_t burstMilli_ = 0;
  std::int64_t tokensMilli_ = 0;
  std::int64_t lastMs_ = 0;
};

}  // namespace services::chat
