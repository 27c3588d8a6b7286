/*
 * Translates between key codes and their lower-case names in both directions, using one shared
 * table. The table is an array indexed by the code's integer value, filled on first use and only
 * read after that. Going from code to name is therefore a single lookup, while going from name to
 * code scans the array.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {

namespace {

const std::array<std::string, kKeyCodeCount>& Names() {
  static const std::array<std::string, kKeyCodeCount> names = [] {
    std::array<std::string, kKeyCodeCount> n;
    // This and the next three loops rely on the enum listing each run side by side: D is A + 3, so
    // i = 3 writes "d" there. Reordering the enum would misname keys.
    for (int i = 0; i < 26; ++i) n[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('a' + i));
    for (int i = 0; i < 10; ++i) n[static_cast<int>(KeyCode::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 12; ++i) n[static_cast<int>(KeyCode::F1) + i] = "f" + std::to_string(i + 1);
    for (int i = 0; i < 7; ++i) n[static_cast<int>(KeyCode::Mouse0) + i] = "mouse " + std::to_string(i);
    auto set = [&](KeyCode k, const char* name) { n[static_cast<int>(k)] = name; };
    set(KeyCode::None, "none");
    set(KeyCode::Escape, "escape");
    set(KeyCode::Space, "space");
    set(KeyCode::Return, "return");
    set(KeyCode::KeypadEnter, "enter");
    set(KeyCode::Tab, "tab");
    set(KeyCode::Backspace, "backspace");
    set(KeyCode::UpArrow, "up");
    set(KeyCode::DownArrow, "down");
    set(KeyCode::LeftArrow, "left");
    set(KeyCode::RightArrow, "right");
    set(KeyCode::LeftShift, "left shift");
    set(KeyCode::RightShift, "right shift");
    set(KeyCode::LeftControl, "left ctrl");
    set(KeyCode::RightControl, "right ctrl");
    set(KeyCode::LeftAlt, "left alt");
    set(KeyCode::RightAlt, "right alt");
    return n;
  }();
  return names;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& names = Names();
  // Starts at 1 to skip None, so "none" finds nothing, just like an unknown or upper-case name.
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (names[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
  const int i = static_cast<int>(key);
  // Count cast to an index would be one past the end of the array, hence >=.
  if (i < 0 || i >= kKeyCodeCount) return "none";
  return Names()[i];
}

}  // namespace engine
