/*
 * Converts bytes to Base64 text and back for the DES texts. Encode passes its input to OpenSSL in
 * pieces, while Decode reads the text itself through a lookup table built at compile time. Neither
 * keeps state between calls, and a malformed text comes back from Decode as an empty optional.
 */
#include "core/save/Base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>

std::string Base64::Encode(const unsigned char* data, std::size_t size) {
  // Each started group of 3 bytes takes 4 characters, so 4 bytes need 4 * (6 / 3) = 8.
  // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
  std::string text(4 * ((size + 2) / 3), '\0');
  auto* out = reinterpret_cast<unsigned char*>(text.data());
  constexpr std::size_t piece = 3 * (std::size_t{1} << 28);  // whole 3-byte groups per call
  while (size > 0) {
    const std::size_t n = std::min(size, piece);
    out += EVP_EncodeBlock(out, data, static_cast<int>(n));
    data += n;
    size -= n;
  }
  return text;
}

// Standard alphabet, padding required; blanks and line breaks are skipped as the platform's
// usual decoders do. Anything else is an error.
std::optional<std::vector<unsigned char>> Base64::Decode(std::string_view text) {
  constexpr signed char kSkip = -2;
  constexpr signed char kPad = -3;
  // The special marks are all negative and the 64 digit values are not, so a sign test is enough
  // to tell them apart.
  static constexpr auto table = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kSkip;
    t['='] = kPad;
    return t;
  }();

  std::vector<unsigned char> out(text.size() / 4 * 3);
  std::size_t written = 0;
  std::uint32_t group = 0;
  int filled = 0;
  int padding = 0;
  bool ended = false;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    // Groups of four plain characters, nearly the whole text, skip the checks below.
    if (filled == 0 && !ended && end - p >= 4) {
      const int a = table[p[0]], b = table[p[1]], c = table[p[2]], d = table[p[3]];
      // One negative entry makes the whole OR negative. "TWFu" gives 19, 22, 5 and 46, which pack
      // to 0x4D616E, the bytes of "Man".
      if ((a | b | c | d) >= 0) {
        const auto g = static_cast<std::uint32_t>(a << 18 | b << 12 | c << 6 | d);
        out[written] = static_cast<unsigned char>(g >> 16);
        out[written + 1] = static_cast<unsigned char>(g >> 8);
        out[written + 2] = static_cast<unsigned char>(g);
        written += 3;
        p += 4;
        continue;
      }
    }
    const signed char v = table[*p++];
    if (v == kSkip) continue;
    if (v == -1 || ended) return std::nullopt;
    if (v == kPad) {
      if (filled < 2) return std::nullopt;  // "x=" and "=" cannot end a group
      ++padding;
    } else if (padding > 0) {
      return std::nullopt;
    }
    // A '=' adds six zero bits: "TQ==" packs to 0x4D0000, and with two pads only the byte 0x4D is
    // written.
    group = (group << 6) | static_cast<std::uint32_t>(v < 0 ? 0 : v);
    if (++filled == 4) {
      if (written + 3 > out.size()) return std::nullopt;
      out[written++] = static_cast<unsigned char>(group >> 16);
      if (padding < 2) out[written++] = static_cast<unsigned char>(group >> 8);
      if (padding < 1) out[written++] = static_cast<unsigned char>(group);
      ended = padding > 0;
      group = 0;
      filled = 0;
    }
  }
  // An unfinished group, such as "TQ" without its padding, is an error; an empty text gives an
  // empty vector.
  if (filled != 0) return std::nullopt;
  out.resize(written);
  return out;
}
