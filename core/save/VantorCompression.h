#pragma once

#include <optional>
#include <string>
#include <string_view>

// Compresses a text into a Base64 "compressed text": the byte count of the text's UTF-8 form as
// a little-endian signed 32-bit integer, then one gzip stream of those bytes.
class VantorCompression {
 public:
  VantorCompression() = delete;

  // The compressed text of text. Fails only for a text longer than the length field can hold
  // (2 GiB and more): that is logged and the answer is the empty text.
  static std::string CompressString(std::string_view text);

  // The text a compressed text holds, or none when it is not one: bad Base64, a missing or
  // negative length, damaged or cut gzip data, or a length that disagrees with the data. A
  // failure is logged as a warning.
  static std::optional<std::string> DecompressString(std::string_view compressedText);
};
