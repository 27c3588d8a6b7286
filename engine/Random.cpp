/*
 * Draws random numbers from one process-wide xorshift generator, a function-local static guarded
 * by one mutex. Each draw goes through NextUInt, which takes the lock, so the float, int and
 * vector functions hold no lock while they combine draws. Until InitState is called, the seed
 * comes from the random device and the clock. The number of draws a call uses is part of a seeded
 * run's sequence, and it varies for the vector functions.
 */
#include "engine/Random.h"

#include "engine/GlobalState.h"

#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace engine {

namespace {

class Xorshift128 {
 public:
  Xorshift128() {
    std::random_device device;
    Seed(device() ^ static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  }

  // The state is spread from the seed with a multiplicative recurrence so that nearby seeds give
  // unrelated sequences and the state is never all zero.
  void Seed(std::uint32_t seed) {
    // Seed 0 gives 1 as the first word and 1812433254 as the second, so it fills the state too.
    std::uint32_t s = seed;
    for (std::uint32_t& word : state_) {
      s = 1812433253u * (s ^ (s >> 30)) + 1u;
      word = s;
    }
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
  }

  std::uint32_t Next() {
    // t must be taken before the shift overwrites the oldest word.
    std::uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
  }

 private:
  std::array<std::uint32_t, 4> state_{};
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

Xorshift128& Generator() {
  static Xorshift128 generator;
  return generator;
}

// 23 random bits over 2^23 - 1: both 0 and 1 can come out.
float UnitInclusive(std::uint32_t bits) { return static_cast<float>(bits & 0x7FFFFFu) / 8388607.0f; }

}  // namespace

void Random::InitState(std::uint32_t seed) {
  const std::lock_guard lock(Mutex());
  Generator().Seed(seed);
}

namespace {
[[maybe_unused]] const bool kReset = GlobalState::Register("engine random", [] { Random::InitState(0); });
}  // namespace

std::uint32_t Random::NextUInt() {
  const std::lock_guard lock(Mutex());
  return Generator().Next();
}

float Random::value() { return UnitInclusive(NextUInt()); }

float Random::Range(float min, float max) {
  const float t = value();
  const float r = min + (max - min) * t;
  // Rounding must not step outside the interval.
  const float lo = std::fmin(min, max), hi = std::fmax(min, max);
  return r < lo ? lo : (r > hi ? hi : r);
}

int Random::Range(int min, int max) {
  // Equal bounds use no draw and leave the sequence where it was.
  if (min == max) return min;
  const std::uint32_t bits = NextUInt();
  if (min < max) {
    // Taken in 64 bits because max - min can exceed an int. Range(3, 7) with bits 10: span 4, 10 %
    // 4 = 2, result 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
  }
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(min) - max);
  // Counts down from min: Range(7, 3) with bits 10 gives 7 - 2 = 5, and 3 is never reached.
  return static_cast<int>(static_cast<std::int64_t>(min) - static_cast<std::int64_t>(bits % span));
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Braces evaluate left to right, which fixes the order of the draws. Points of the cube
    // outside the ball are drawn again; about 52 % pass.
    const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p = insideUnitSphere();
    const float sq = SqrMagnitude(p);
    // Points within 0.01 of the centre are drawn again, so the division is never by a length near
    // zero.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace engine
