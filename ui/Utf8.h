#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

// Steps through UTF-8 text one character (code point) at a time.
class Utf8 {
 public:
  // Bytes of the character that starts at index `at` (which must lie inside the text), by its
  // lead byte; never past the end of the text. A stray continuation byte counts as one.
  static std::size_t CharacterLength(std::string_view text, std::size_t at);
};

}  // namespace ui
