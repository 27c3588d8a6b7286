/*
 * Holds one process-wide state behind a mutex and derives wall, device and monotonic readings from
 * it, in 100 ns ticks or in nanoseconds. A device reading takes a frozen instant first, then the
 * simulated clock, then the system clock, and the last two add the offset. Local times pass
 * through ZoneOffsetTicks, where a fixed zone wins over the system's. AdvanceSimulation moves time
 * only between FollowSimulation(true) and FollowSimulation(false). The mutex is not recursive, so
 * a helper that locks must not be called while the caller holds it.
 */
#include "engine/Clock.h"

#include "engine/GlobalState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct DeviceState {
  std::mutex mutex;
  std::optional<std::int64_t> frozenUtcTicks;
  std::int64_t offsetTicks = 0;
  std::optional<std::int64_t> fixedZoneTicks;
  // While the clocks follow the simulation: the wall and monotonic readings when it began, and
  // the simulated time since.
  bool simulated = false;
  std::int64_t simulatedUtcStart = 0;
  std::int64_t simulatedMonoStart = 0;
  std::int64_t simulatedTicks = 0;
  // Added to the real monotonic reading after a simulated stretch ran ahead of it.
  std::int64_t monoShift = 0;
};

// Built on first use, so code that runs during static initialisation can reach it too.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// ResetDevice does not end a simulated stretch, so the reset switches that off as well.
[[maybe_unused]] const bool kReset = GlobalState::Register("device clock", [] {
  Clock::ResetDevice();
  Clock::FollowSimulation(false);
});

std::int64_t RealMonotonicNanoseconds() {
  static const auto origin = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - origin).count();
}

std::int64_t SystemUtcTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

std::int64_t SystemZoneOffsetTicks(std::int64_t utcTicks) {
  // The C library's zone tables cover the years around the epoch reliably; beyond them the
  // nearest covered year's offset is used.
  constexpr std::int64_t kSecondsPerYear = 31'556'952;
  std::int64_t seconds = (utcTicks - kUnixEpochTicks) / TimeSpan::TicksPerSecond;
  seconds = std::clamp<std::int64_t>(seconds, -68 * kSecondsPerYear, 230 * kSecondsPerYear);
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  // tm_gmtoff is in seconds east of UTC: 3,600 becomes 36,000,000,000 ticks.
  return static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
}

std::int64_t ZoneOffsetTicks(std::int64_t utcTicks) {
  {
    // The inner scope frees the mutex before the C library is asked for the zone.
    DeviceState& s = State();
    const std::lock_guard lock(s.mutex);
    if (s.fixedZoneTicks) return *s.fixedZoneTicks;
  }
  return SystemZoneOffsetTicks(utcTicks);
}

std::int64_t DeviceUtcTicks() {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  if (s.frozenUtcTicks) return *s.frozenUtcTicks;
  if (s.simulated) return s.simulatedUtcStart + s.simulatedTicks + s.offsetTicks;
  return SystemUtcTicks() + s.offsetTicks;
}

DateTime LocalFromUtcTicks(std::int64_t utcTicks) {
  return DateTime(utcTicks + ZoneOffsetTicks(utcTicks), DateTimeKind::Local);
}

}  // namespace

DateTime Clock::SystemUtcNow() { return DateTime(SystemUtcTicks(), DateTimeKind::Utc); }
DateTime Clock::SystemNow() { return LocalFromUtcTicks(SystemUtcTicks()); }

DateTime Clock::DeviceUtcNow() { return DateTime(DeviceUtcTicks(), DateTimeKind::Utc); }
DateTime Clock::DeviceNow() { return LocalFromUtcTicks(DeviceUtcTicks()); }

void Clock::SetDeviceTime(DateTime instant) {
  // Converted before locking: a conversion that asks this clock for the zone offset would lock the
  // same mutex again.
  const std::int64_t utc = instant.ToUniversalTime().Ticks();
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  s.frozenUtcTicks = utc;
  s.offsetTicks = 0;
}

void Clock::SetDeviceOffset(TimeSpan offset) {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  s.frozenUtcTicks.reset();
  s.offsetTicks = offset.Ticks();
}

void Clock::AdvanceDevice(TimeSpan span) {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  // A frozen clock moves its instant, a running one its offset, so repeated advances add up in
  // both states.
  if (s.frozenUtcTicks) {
    s.frozenUtcTicks = DateTime(*s.frozenUtcTicks).Add(span).Ticks();
  } else {
    s.offsetTicks = (TimeSpan(s.offsetTicks) + span).Ticks();
  }
}

void Clock::ResetDevice() {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  s.frozenUtcTicks.reset();
  s.offsetTicks = 0;
}

TimeSpan Clock::LocalUtcOffset(DateTime utc) { return TimeSpan(ZoneOffsetTicks(utc.Ticks())); }

void Clock::SetLocalUtcOffset(TimeSpan offset) {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  s.fixedZoneTicks = offset.Ticks();
}

void Clock::ResetLocalUtcOffset() {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  s.fixedZoneTicks.reset();
}

std::int64_t Clock::MonotonicNanoseconds() {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  if (s.simulated) return s.simulatedMonoStart + s.simulatedTicks * 100;
  return RealMonotonicNanoseconds() + s.monoShift;
}

void Clock::FollowSimulation(bool on) {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  // Switching on twice must not restart the stretch, which would throw away the simulated time so
  // far.
  if (on == s.simulated) return;
  if (on) {
    s.simulatedUtcStart = SystemUtcTicks();
    s.simulatedMonoStart = RealMonotonicNanoseconds() + s.monoShift;
    s.simulatedTicks = 0;
  } else {
    // Carry on from where the simulated clock stood, never behind it.
    const std::int64_t reached = s.simulatedMonoStart + s.simulatedTicks * 100;
    // With the simulated clock at 10 s and the real one at 4 s, the shift becomes 6 s and readings
    // go on from 10 s. With the real one at 12 s the difference is -2 s, so the old shift stays.
    s.monoShift = std::max(s.monoShift, reached - RealMonotonicNanoseconds());
  }
  s.simulated = on;
}

bool Clock::FollowsSimulation() {
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  return s.simulated;
}

void Clock::AdvanceSimulation(double seconds) {
  // Written this way round so that NaN is turned away along with zero and negative deltas.
  if (!(seconds > 0.0)) return;
  DeviceState& s = State();
  const std::lock_guard lock(s.mutex);
  // Rounded to whole ticks per call: 1/60 s adds 166,667.
  if (s.simulated) s.simulatedTicks += static_cast<std::int64_t>(std::llround(seconds * TimeSpan::TicksPerSecond));
}

double Clock::MonotonicSeconds() { return static_cast<double>(MonotonicNanoseconds()) * 1e-9; }

}  // namespace engine
