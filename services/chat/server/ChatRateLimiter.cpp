/*
 * Refills tokens from the time passed since the last refill, then takes one whole token, 1000
 * thousandths, or refuses.
 */
#include "services/chat/server/ChatRateLimiter.h"

#include <algorithm>

namespace services::chat {

ChatRateLimiter::ChatRateLimiter(int perSecond, int burst, std::int64_t nowMs)
    : perSecond_(std::max(perSecond, 0)),
      burstMilli_(std::int64_t{std::max(burst, 0)} * 1000),
      tokensMilli_(burstMilli_),
      lastMs_(nowMs) {}

bool ChatRateLimiter::Take(std::int64_t nowMs) {
  if (burstMilli_ == 0) return true;
  if (nowMs > lastMs_) {
    // Capped before multiplying, so a long idle spell cannot overflow.
    const std::int64_t elapsed = std::min<std::int64_t>(nowMs - lastMs_, 3'600'000);
    // Milliseconds times tokens per second are already thousandths: 250 ms at 2 per second add
    // 500, half a token.
    tokensMilli_ = std::min(burstMilli_, tokensMilli_ + elapsed * perSecond_);
    lastMs_ = nowMs;
  }
  if (tokensMilli_ < 1000) return false;
  tokensMilli_ -= 1000;
  return true;
}

}  // namespace services::chat
