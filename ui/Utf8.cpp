#include "ui/Utf8.h"

#include <algorithm>

namespace ui {

std::size_t Utf8::CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if ((lead >> 5) == 0x6) length = 2;
  else if ((lead >> 4) == 0xE) length = 3;
  else if ((lead >> 3) == 0x1E) length = 4;
  return std::min(length, text.size() - at);
}

}  // namespace ui
