/*
 * Checks names for reserved characters and cleans them by filtering first and cutting afterwards,
 * so removed characters do not use up the length limit.
 */
#include "core/text/PlayerName.h"

#include "core/save/SaveManager.h"

#include <cstddef>

namespace {

// Names are cut by characters, not bytes, so a multi-byte letter is never split.
std::size_t ByteLengthOfChars(std::string_view text, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size() && n < chars; ++n) {
    // Takes the lead byte, then its UTF-8 continuation bytes (10xxxxxx): a two-byte letter
    // followed by "a" gives 2 for one character, 3 for two.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

bool PlayerName::IsValid(std::string_view name) { return name.find_first_of(BAD_CHARS) == std::string_view::npos; }

std::string PlayerName::Clean(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (const char c : name)
    if (BAD_CHARS.find(c) == std::string_view::npos) clean.push_back(c);
  const int maxChars = SaveManager::DefaultValues::MAX_CHARS_NAME;
  clean.resize(ByteLengthOfChars(clean, static_cast<std::size_t>(maxChars)));
  return clean;
}
