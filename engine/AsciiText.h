#pragma once

#include <string_view>

namespace engine {

// Texts compared by their ASCII letters whatever the culture (culture names, number words,
// date designators); every other byte compares as it is.
class AsciiText {
 public:
  static char ToLower(char c);
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace engine
