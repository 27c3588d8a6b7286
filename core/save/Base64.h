#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard Base64 of the enciphered and compressed save texts.
class Base64 {
 public:
  static std::string Encode(const unsigned char* data, std::size_t size);
  // Standard alphabet, padding required; blanks and line breaks are skipped. None for anything else.
  static std::optional<std::vector<unsigned char>> Decode(std::string_view text);
};
