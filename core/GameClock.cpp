#include "core/GameClock.h"

#include <memory>
#include <mutex>
#include <utility>

namespace {

struct ClockState {
  std::mutex mutex;
  std::shared_ptr<const GameClock::Source> source;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

engine::DateTime GameClock::Now() {
  std::shared_ptr<const Source> source;
  {
    std::lock_guard lock(State().mutex);
    source = State().source;
  }
  // Called outside the lock: the server clock may take locks of its own.
  return source ? (*source)() : engine::DateTime::UtcNow();
}

void GameClock::SetSource(Source source) {
  auto shared = source ? std::make_shared<const Source>(std::move(source)) : nullptr;
  std::lock_guard lock(State().mutex);
  State().source = std::move(shared);
}
