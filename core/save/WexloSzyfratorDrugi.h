#pragma once

#include <string>
#include <string_view>

// Scrambles a text by XOR-ing each 16-bit code unit with the key's code unit at the same
// position modulo the key's length. The same call unscrambles.
class WexloSzyfratorDrugi {
 public:
  WexloSzyfratorDrugi() = delete;

  // Scrambles under the save key of the game's settings.
  static std::u16string DecEnc(std::u16string_view text);

  // Scrambles under key. With an empty key there is nothing to scramble with: that is logged and
  // the answer is the empty text rather than the text in the clear.
  static std::u16string DecEnc(std::u16string_view text, std::u16string_view key);
};
