/*
 * Turns text into Base64 over a 4-byte length and a gzip stream, and back. CompressString deflates
 * directly behind the length field and encodes the whole buffer; DecompressString decodes, checks
 * the length against the amount of data, allocates exactly that much and inflates into it.
 * Deflater and Inflater own the zlib state, so early returns release it too. Compression failures
 * log an error and give an empty string, while decompression failures go through Fail, which logs
 * a warning and gives nullopt.
 */
#include "core/VantorCompression.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Log.h"

namespace {

constexpr std::size_t kLengthSize = 4;
// Deflate cannot expand a byte of input into more than 1032 bytes of output; a length field
// promising more than that is damaged, and is refused before anything is allocated for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// 16 + MAX_WBITS selects the gzip wrapper in both directions.
constexpr int kGzipWindowBits = 16 + MAX_WBITS;

// Ends the stream only if it was started. Copying is forbidden because zlib's internal state
// points back at its z_stream, and two owners would both try to end it.
struct Deflater {
  z_stream stream{};
  bool open = false;
  Deflater() {
    open = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (open) deflateEnd(&stream);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

struct Inflater {
  z_stream stream{};
  bool open = false;
  Inflater() { open = inflateInit2(&stream, kGzipWindowBits) == Z_OK; }
  ~Inflater() {
    if (open) inflateEnd(&stream);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
};

std::string ToBase64(const unsigned char* data, std::size_t size) {
  // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  std::string text(4 * ((size + 2) / 3), '\0');
  auto* out = reinterpret_cast<unsigned char*>(text.data());
  constexpr std::size_t piece = 3 * (std::size_t{1} << 28);  // EVP takes int lengths; whole 3-byte groups per call
  while (size > 0) {
    const std::size_t n = std::min(size, piece);
    // Because every piece but the last is a multiple of 3, padding appears only at the very end.
    // EVP_EncodeBlock also writes a zero after its output, which the next piece overwrites or
    // which falls on the string's own terminator.
    out += EVP_EncodeBlock(out, data, static_cast<int>(n));
    data += n;
    size -= n;
  }
  return text;
}

// Standard alphabet, padding required; blanks and line breaks are skipped as the platform's
// usual decoders do. Anything else is an error.
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
  constexpr signed char kSkip = -2;
  constexpr signed char kPad = -3;
  static constexpr auto table = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    t[' '] = t['\t'] = t['\r'] = t['\n'] = kSkip;
    t['='] = kPad;
    return t;
  }();

  // An upper bound: only a complete group of four characters yields bytes, three at most. Skipped
  // blanks and padding make the result shorter, and the resize at the end trims it.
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
      // The markers for blank, padding and invalid are all negative, so the sign of the combined
      // value shows whether any of the four is not a plain character. Such a group goes through
      // the single-character path below, and the quick path resumes when filled is 0 again.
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
    // Once a padded group is complete, only blanks may follow it.
    if (v == -1 || ended) return std::nullopt;
    if (v == kPad) {
      if (filled < 2) return std::nullopt;  // "x=" and "=" cannot end a group
      ++padding;
    } else if (padding > 0) {
      // A plain character after padding in the same group, as in "ab=c".
      return std::nullopt;
    }
    // Padding counts as six zero bits, so a padded group still fills 24 bits and the shifts below
    // stay the same.
    group = (group << 6) | static_cast<std::uint32_t>(v < 0 ? 0 : v);
    if (++filled == 4) {
      if (written + 3 > out.size()) return std::nullopt;
      // "TQ==" gives 19, 16 and two zeros; the top byte is 77, the letter M, and with a padding of
      // 2 the other two bytes are not written.
      out[written++] = static_cast<unsigned char>(group >> 16);
      if (padding < 2) out[written++] = static_cast<unsigned char>(group >> 8);
      if (padding < 1) out[written++] = static_cast<unsigned char>(group);
      ended = padding > 0;
      group = 0;
      filled = 0;
    }
  }
  // One to three characters left over mean a missing end or missing padding. Empty text passes and
  // gives an empty vector, which DecompressString then refuses for lack of a length field.
  if (filled != 0) return std::nullopt;
  out.resize(written);
  return out;
}

std::optional<std::string> Fail(std::string_view reason) {
  engine::Log::Warning(std::string("VantorCompression.DecompressString: ") + std::string(reason));
  return std::nullopt;
}

}  // namespace

// An empty result means failure and nothing else, since even empty text produces a length field
// and a gzip stream.
std::string VantorCompression::CompressString(std::string_view text) {
  // DecompressString reads the length as a signed 32-bit number, so 2,147,483,647 bytes is the
  // most it can express.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    engine::Log::Error("VantorCompression.CompressString: the text is too long for the length field");
    return {};
  }
  Deflater deflater;
  if (!deflater.open) {
    engine::Log::Error("VantorCompression.CompressString: zlib could not start");
    return {};
  }
  z_stream& zs = deflater.stream;
  // Asked of the initialised stream, so that the bound covers the gzip header and trailer as well.
  const uLong bound = deflateBound(&zs, static_cast<uLong>(text.size()));
  std::vector<unsigned char> buffer(kLengthSize + bound);
  const auto length = static_cast<std::uint32_t>(text.size());
  // Lowest byte first, whatever the machine's own byte order: a length of 300 is stored as 44, 1,
  // 0, 0.
  for (std::size_t i = 0; i < kLengthSize; ++i) buffer[i] = static_cast<unsigned char>(length >> (8 * i));

  // zlib's next_in is not const by default, but deflate only reads the input.
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = buffer.data() + kLengthSize;
  zs.avail_out = static_cast<uInt>(bound);
  // The output has deflateBound's room, so one call finishes the stream.
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) {
    engine::Log::Error("VantorCompression.CompressString: zlib failed");
    return {};
  }
  // total_out counts the gzip bytes alone, so the length field is added, and the unused rest of
  // the buffer is left out.
  return ToBase64(buffer.data(), kLengthSize + zs.total_out);
}

std::optional<std::string> VantorCompression::DecompressString(std::string_view compressedText) {
  const std::optional<std::vector<unsigned char>> bytes = FromBase64(compressedText);
  if (!bytes) return Fail("the text is not Base64");
  if (bytes->size() < kLengthSize) return Fail("the length field is missing");
  std::uint32_t raw = 0;
  for (std::size_t i = 0; i < kLengthSize; ++i) raw |= static_cast<std::uint32_t>((*bytes)[i]) << (8 * i);
  const auto length = static_cast<std::int32_t>(raw);
  if (length < 0) return Fail("the length field is negative");

  const std::size_t streamSize = bytes->size() - kLengthSize;
  if (streamSize > std::numeric_limits<uInt>::max()) return Fail("the data is too long");
  // A 20-byte stream may promise at most 1032 * 20 + 1024 = 21,664 bytes. The check has to come
  // before the string is allocated from the promised length.
  if (static_cast<std::uint64_t>(length) > kMaxInflateRatio * streamSize + 1024) {
    return Fail("the length field does not match the data");
  }

  Inflater inflater;
  if (!inflater.open) return Fail("zlib could not start");
  z_stream& zs = inflater.stream;
  std::string text(static_cast<std::size_t>(length), '\0');
  zs.next_in = const_cast<Bytef*>(bytes->data() + kLengthSize);
  zs.avail_in = static_cast<uInt>(streamSize);
  zs.next_out = reinterpret_cast<Bytef*>(text.data());
  zs.avail_out = static_cast<uInt>(text.size());
  for (;;) {
    // All the input and the full output space are already in place, so Z_FINISH can normally
    // complete in one call.
    const int result = inflate(&zs, Z_FINISH);
    if (result == Z_STREAM_END) break;
    if (result == Z_OK) continue;
    // Z_BUF_ERROR means no progress is possible: with the output full, the promised length was too
    // small; with room left, input is missing.
    if (result == Z_BUF_ERROR && zs.avail_out == 0) return Fail("the data holds more than the length field says");
    if (result == Z_BUF_ERROR) return Fail("the gzip data is cut short");
    return Fail("the gzip data is damaged");
  }
  // Bytes after the end of the gzip stream are ignored.
  if (zs.total_out != static_cast<uLong>(length)) return Fail("the data holds less than the length field says");
  return text;
}
