/*
 * Turns numbers, times, colours and vectors into text, reads floats and vectors back, and supplies
 * ids, random picks and debug logging. Number formatting and float parsing mostly go through the
 * current engine::Culture. Random picks go from DrawDistinct to RandomRange, which shares one
 * locked generator with SeedRandom. Ids come from Guid instead, so seeding does not make them
 * repeat. The float and vector parsers answer bad input with a log entry and an empty optional,
 * never with a partial result.
 */
#include "core/Helpers.h"

#include "core/save/DESEncryption.h"
#include "core/text/LocMan.h"
#include "core/save/SaveManager.h"
#include "core/ThreadSafeRandom.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <random>

namespace {

// The generator behind RandomRange and SeedRandom. A std::mt19937 may not be used by two threads
// at once, so each draw and each reseed holds the lock. It starts from the low 32 bits of the
// clock until SeedRandom replaces that state.
struct SharedRandom {
  std::mutex lock;
  std::mt19937 generator{static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())};
};

// Built on first use, so it is ready even when a static initialiser in another source file draws a
// number.
SharedRandom& Shared() {
  static SharedRandom r;
  return r;
}

const engine::Culture& Culture() { return engine::Culture::Current(); }

// Pads to at least two digits and drops the sign: 5 gives "05", -5 also gives "05", and 123 stays
// "123".
std::string TwoDigits(long long value) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  return text;
}

// Empty parts are kept, so "a||b" gives three parts and an empty text gives one empty part; the
// result never has zero entries. The parts are views into text and are valid only as long as its
// characters are.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Distinct indices into a list of size, count of them (all when count is larger), in draw order.
std::vector<std::size_t> DrawDistinct(std::size_t size, int count) {
  std::vector<std::size_t> order(size);
  std::iota(order.begin(), order.end(), std::size_t{0});
  const std::size_t take = std::min(size, static_cast<std::size_t>(std::max(count, 0)));
  // A partial Fisher-Yates shuffle: slot i receives an index from i to the end, and the swap takes
  // that index out of later draws. With size 5 and count 2, the first draw covers slots 0 to 4 and
  // the second 1 to 4. RandomRange includes both ends, hence size - 1. A negative count was raised
  // to 0 above and draws nothing.
  for (std::size_t i = 0; i < take; ++i) {
    const int pick = Helpers::RandomRange(static_cast<int>(i), static_cast<int>(size) - 1);
    std::swap(order[i], order[static_cast<std::size_t>(pick)]);
  }
  order.resize(take);
  return order;
}

// Builds a random GUID from 16 bytes, of which 122 bits stay random after the version and variant
// bits are set.
std::string Guid() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    // The secure source failing is exceptional; the system's random device still gives a unique id.
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  // Keeps the low half of the byte and forces the high half to 4: 0xAB becomes 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  // Only the top two bits are fixed, so this group starts with 8, 9, a or b: 0xFF becomes 0xBF.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // variant 1
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 digit grouping.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace

bool Helpers::IsDebugBuildThreadSafe() {
  // The static is set once, under the language's thread-safe initialisation; a later change of the
  // engine setting is not noticed.
  static const bool debug = engine::Application::isDebugBuild();
  return debug;
}

void Helpers::DebugLog(std::string_view message) {
  if (IsDebugBuildThreadSafe()) engine::Log::Info(message);
}

void Helpers::DebugLogWarning(std::string_view message) {
  if (IsDebugBuildThreadSafe()) engine::Log::Warning(message);
}

void Helpers::DebugLogError(std::string_view message) {
  if (IsDebugBuildThreadSafe()) engine::Log::Error(message);
}

void Helpers::DebugLogTime(std::chrono::steady_clock::time_point start, std::string_view title) {
  if (!IsDebugBuildThreadSafe()) return;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Info(std::string(title) + " took " + Culture().FormatGeneral(ms) + " ms");
}

std::string Helpers::Grouped(std::int64_t value) { return Culture().FormatGrouped(value); }

// Handles values above INT64_MAX, which the signed Grouped cannot take. The culture supplies the
// separator, but the groups here are always three digits.
std::string Helpers::GroupedUnsigned(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  const std::string_view separator = Culture().groupSeparator();
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the number of digits left is a multiple of three. With 20
    // digits the first falls at i = 2, where 18 remain, so the text starts with a group of two.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += separator;
    text.push_back(digits[i]);
  }
  return text;
}

std::string Helpers::GetStringWithCommas(double value) { return Culture().FormatCustom(value, "#,##0"); }

std::string Helpers::GetFloatAsString(float value) { return Culture().FormatCustom(value, ".0"); }

std::string Helpers::ColorToHex(const engine::Color& color) {
  const auto byte = [](float channel) {
    // Clamping first keeps each channel within 0 to 255, so it fits two hexadecimal digits and the
    // kHex lookup stays in range. A channel of 0.5 scales to 127.5, rounds to 128 and is written
    // as "80".
    return static_cast<unsigned>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const unsigned b : {byte(color.r), byte(color.g), byte(color.b)}) {
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 0x0F]);
  }
  return text;
}

std::string Helpers::GetColoredString(const engine::Color& color, std::string_view text) {
  return "[" + ColorToHex(color) + "]" + std::string(text) + "[-]";
}

std::string Helpers::GetColoredString(std::string_view text1, const engine::Color& color1, std::string_view middle,
                                      std::string_view text2, const engine::Color& color2) {
  return "[" + ColorToHex(color1) + "]" + std::string(text1) + "[-] " + std::string(middle) + " [" +
         ColorToHex(color2) + "]" + std::string(text2) + "[-] ";
}

std::optional<std::string_view> Helpers::GetTagByCoin(CoinType coin) {
  switch (coin) {
    case CoinType::CASH: return ":cash:";
    case CoinType::GOLD: return ":gold:";
  }
  // Reached only when coin holds a value that matches no case, for example one cast from an
  // integer.
  return std::nullopt;
}

std::string Helpers::GetAmountColored(CoinType coin, int amount) {
  switch (coin) {
    case CoinType::GOLD: return GetColoredString(SaveManager::Colors::COLOR_GOLD, GetStringWithCommas(amount));
    case CoinType::CASH: return GetColoredString(SaveManager::Colors::COLOR_CASH, GetStringWithCommas(amount));
  }
  return {};
}

std::string Helpers::Colored(int amount) {
  return GetColoredString(SaveManager::Colors::COLOR_TEAM_BLUE, Culture().FormatInt(amount));
}

namespace {
constexpr std::string_view kBadTeam = "GetColoredTeamString: called method without proper team argument!";
}

std::optional<std::string> Helpers::GetColoredPlayerNameTeamString(int team, std::string_view name) {
  if (team == 1) return GetColoredString(SaveManager::Colors::COLOR_TEAM_RED, name);
  if (team == 2) return GetColoredString(SaveManager::Colors::COLOR_TEAM_BLUE, name);
  engine::Log::Error(kBadTeam);
  return std::nullopt;
}

std::optional<std::string> Helpers::GetTeamColorLocaleString(int team) {
  if (team == 1) return GetColoredString(SaveManager::Colors::COLOR_TEAM_RED, LocMan::Get("TEAM_RED"));
  if (team == 2) return GetColoredString(SaveManager::Colors::COLOR_TEAM_BLUE, LocMan::Get("TEAM_BLUE"));
  engine::Log::Error(kBadTeam);
  return std::nullopt;
}

engine::Color Helpers::GetColorByTeam(int team) {
  // Any team other than 2 gets red and nothing is logged, unlike the two text functions above,
  // which reject unknown teams.
  return team == 2 ? SaveManager::Colors::COLOR_TEAM_BLUE : SaveManager::Colors::COLOR_TEAM_RED;
}

std::string Helpers::GetTimeFormat(float minutes, float seconds) {
  return Culture().FormatCustom(minutes, "00") + ":" + Culture().FormatCustom(seconds, "00");
}

std::string Helpers::GetCalculateTimeFormat(float time, bool includeMinutes) {
  // Rounding up keeps a countdown from showing zero while a fraction of a second remains: 0.2
  // counts as 1.
  const long long x = static_cast<long long>(std::ceil(static_cast<double>(time)));
  const long long seconds = x % 60;
  if (!includeMinutes) return Culture().FormatInt(seconds);
  // Whole hours are dropped: 75.2 rounds up to 76 and gives "01:16", while 3661 gives "01:01".
  const long long minutes = (x / 60) % 60;
  return GetTimeFormat(static_cast<float>(minutes), static_cast<float>(seconds));
}

std::string Helpers::GetSpanToString(engine::TimeSpan span) {
  const engine::Culture& c = Culture();
  std::string text;
  if (span.Days() >= 1) text = c.FormatInt(span.Days()) + "d ";
  return text + c.FormatInt(span.Hours()) + "h " + c.FormatInt(span.Minutes()) + "m " + c.FormatInt(span.Seconds()) +
         "s";
}

std::string Helpers::GetTimeFormat(engine::TimeSpan span) {
  std::string text;
  if (span.Days() >= 1) text = TwoDigits(span.Days()) + ":";
  return text + TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes()) + ":" + TwoDigits(span.Seconds());
}

// The version and variant bits lie beyond the first eight digits, so all 32 bits of the short id
// are random. That is far fewer than in the full id, so collisions are much likelier in large
// sets.
std::string Helpers::GetUnqiueIDShort() { return Guid().substr(0, 8); }

std::string Helpers::GetUnqiueIDFull() { return Guid(); }

void Helpers::SendEmail(std::string_view address, std::string_view subject, std::string_view body) {
  engine::Application::OpenURL("mailto:" + std::string(address) + "?subject=" + std::string(subject) +
                               "&body=" + std::string(body));
}

// Works byte by byte, so a UTF-8 character of several bytes becomes several escapes: the bytes C3
// A9 give "%C3%A9". The text is escaped unconditionally, and a second pass would turn "%20" into
// "%2520".
std::string Helpers::MyEscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    // std::isalnum is undefined for negative values other than EOF, and plain char may be signed,
    // so the byte is converted first. The shifts into kHex need the unsigned value as well.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      escaped.push_back(ch);
    } else if (c == ' ') {
      escaped += "%20";
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[c >> 4]);
      escaped.push_back(kHex[c & 0x0F]);
    }
  }
  return escaped;
}

void Helpers::SetCursor(bool active) {
  engine::Application::SetCursorLockState(active ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
  engine::Application::SetCursorVisible(active);
}

int Helpers::RandomRange(int min, int max) {
  // Equal bounds return without a draw, which leaves the generator where it was. Adding a draw
  // here would shift every later number of a seeded run.
  if (min == max) return min;
  // std::uniform_int_distribution requires min <= max, so reversed bounds must not reach it.
  if (min > max) {
    engine::Log::Warning("Helpers.RandomRange: min " + std::to_string(min) + " is above max " + std::to_string(max));
    return min;
  }
  SharedRandom& r = Shared();
  std::uniform_int_distribution<int> draw(min, max);
  std::lock_guard lock(r.lock);
  return draw(r.generator);
}

void Helpers::SeedRandom(std::uint32_t seed) {
  SharedRandom& r = Shared();
  std::lock_guard lock(r.lock);
  r.generator.seed(seed);
}

namespace {
// Each run starts from the same random numbers, on the shared generator and the calling
// thread's own, so that a run repeats.
constexpr std::uint32_t kResetSeed = 20240611;
// Nothing reads this constant; it exists so that its initialiser registers the reset. The callback
// reseeds the thread-local generator of the thread that runs it, and other threads keep theirs.
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("random", [] {
  Helpers::SeedRandom(kResetSeed);
  ThreadSafeRandom::ThisThreadsRandom().seed(kResetSeed);
});
}  // namespace

int Helpers::GetNumberOfDigits(int value) { return static_cast<int>(std::to_string(value).size()); }

int Helpers::GetNumberOfDigits(std::uint64_t value) { return static_cast<int>(std::to_string(value).size()); }

std::string Helpers::FloatArrayToString(std::span<const float> values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text.push_back('|');
    text += Culture().FormatRoundTrip(values[i]);
  }
  return text;
}

std::optional<std::vector<float>> Helpers::StringToFloatArray(std::string_view text) {
  std::vector<float> values;
  for (const std::string_view part : Split(text, '|')) {
    const std::optional<float> value = Culture().ParseFloat(part);
    if (!value) {
      engine::Log::Warning("StringToFloatArray: \"" + std::string(part) + "\" is not a number");
      // One unreadable part discards the values already read, so a caller never receives a
      // shortened list.
      return std::nullopt;
    }
    values.push_back(*value);
  }
  return values;
}

std::optional<engine::Vector3> Helpers::StringToVector3(std::string_view text) {
  // The outer characters are dropped without checking that they are brackets, so an unbracketed
  // "1,2,3" would lose its 1 and 3. Texts shorter than two characters are left as they are.
  if (text.size() >= 2) text = text.substr(1, text.size() - 2);
  const std::vector<std::string_view> parts = Split(text, ',');
  std::optional<float> xyz[3];
  // Missing parts leave their slot empty and so fail the same check as unreadable ones; parts
  // after the third are ignored.
  for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) xyz[i] = Culture().ParseFloat(parts[i]);
  if (!xyz[0] || !xyz[1] || !xyz[2]) {
    engine::Log::Warning("StringToVector3: \"" + std::string(text) + "\" is not a vector");
    return std::nullopt;
  }
  return engine::Vector3(*xyz[0], *xyz[1], *xyz[2]);
}

std::string Helpers::SerializeVector3Array(std::span<const engine::Vector3> vectors) {
  std::string text;
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    if (i > 0) text.push_back('|');
    text += Culture().FormatRoundTrip(vectors[i].x) + " " + Culture().FormatRoundTrip(vectors[i].y) + " " +
            Culture().FormatRoundTrip(vectors[i].z);
  }
  return text;
}

std::optional<std::vector<engine::Vector3>> Helpers::DeserializeVector3Array(std::string_view text) {
  std::vector<engine::Vector3> vectors;
  for (const std::string_view part : Split(text, '|')) {
    const std::vector<std::string_view> components = Split(part, ' ');
    // The components must be separated by exactly one blank. Split keeps empty parts, so "1  2 3"
    // with a double blank counts as four components and is rejected.
    if (components.size() != 3) {
      engine::Log::Error("component count mismatch. Expected 3 components but got " +
                         std::to_string(components.size()));
      return std::nullopt;
    }
    std::optional<float> xyz[3];
    for (std::size_t i = 0; i < 3; ++i) xyz[i] = Culture().ParseFloat(components[i]);
    if (!xyz[0] || !xyz[1] || !xyz[2]) {
      engine::Log::Error("DeserializeVector3Array: \"" + std::string(part) + "\" is not a vector");
      return std::nullopt;
    }
    vectors.emplace_back(*xyz[0], *xyz[1], *xyz[2]);
  }
  return vectors;
}

std::string Helpers::ReplaceCamelCase(std::string_view text, std::string_view separator) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each capital is split off on its own: with a blank as separator, "teamRed" gives "team Red"
    // and "HUD" gives "H U D". Only A to Z count as capitals, so bytes of other UTF-8 letters pass
    // through unchanged.
    if (i > 0 && text[i] >= 'A' && text[i] <= 'Z') out += separator;
    out.push_back(text[i]);
  }
  return out;
}

std::string Helpers::Md5Sum(std::string_view text) { return DESEncryption().GenerateMD5(text); }

// Entries are distinct by index, so an object listed twice can be drawn twice.
std::vector<engine::Vector3> Helpers::GetRandomLocations(std::span<engine::GameObject* const> objects, int count) {
  std::vector<engine::Vector3> positions;
  for (const std::size_t i : DrawDistinct(objects.size(), count))
    if (objects[i]) positions.push_back(objects[i]->transform().position());
  return positions;
}

std::vector<engine::GameObject*> Helpers::GetRandomLocationObjects(std::span<engine::GameObject* const> objects,
                                                                   int count) {
  std::vector<engine::GameObject*> picked;
  // Null entries are passed on here, so callers must check each pointer if the input may contain
  // nulls.
  for (const std::size_t i : DrawDistinct(objects.size(), count)) picked.push_back(objects[i]);
  return picked;
}
