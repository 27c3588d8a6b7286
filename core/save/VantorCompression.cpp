/*
 * Packs a text in three steps, length field, gzip stream, Base64, and undoes them in reverse
 * order. Each direction gives zlib one output buffer sized beforehand: deflateBound sizes it when
 * compressing, the stored length when decompressing, which is why that length is checked against
 * the data first. Deflater and Inflater own the zlib state, so an early return releases it too.
 */
#include "core/save/VantorCompression.h"

#include "core/save/Base64.h"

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

struct Deflater {
  // The zeroed members matter: zlib reads the allocator pointers during init, and null ones select
  // its own allocator.
  z_stream stream{};
  bool open = false;
  Deflater() {
    open = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (open) deflateEnd(&stream);
  }
  // zlib's internal state points back to the z_stream it was opened with, so a copy at another
  // address could not be used.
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

std::optional<std::string> Fail(std::string_view reason) {
  engine::Log::Warning(std::string("VantorCompression.DecompressString: ") + std::string(reason));
  return std::nullopt;
}

}  // namespace

std::string VantorCompression::CompressString(std::string_view text) {
  // The reader takes the length as signed, so 2147483647 bytes is the largest size accepted; the
  // limit also keeps the size within avail_in's type.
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
  const uLong bound = deflateBound(&zs, static_cast<uLong>(text.size()));
  std::vector<unsigned char> buffer(kLengthSize + bound);
  const auto length = static_cast<std::uint32_t>(text.size());
  // Low byte first on any machine: a length of 300 is stored as 44, 1, 0, 0.
  for (std::size_t i = 0; i < kLengthSize; ++i) buffer[i] = static_cast<unsigned char>(length >> (8 * i));

  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = buffer.data() + kLengthSize;
  zs.avail_out = static_cast<uInt>(bound);
  // The output has deflateBound's room, so one call finishes the stream.
  if (deflate(&zs, Z_FINISH) != Z_STREAM_END) {
    engine::Log::Error("VantorCompression.CompressString: zlib failed");
    return {};
  }
  // total_out counts the gzip bytes alone, hence the sum. An empty text still yields a zero length
  // and a complete gzip stream, so an empty result means failure.
  return Base64::Encode(buffer.data(), kLengthSize + zs.total_out);
}

std::optional<std::string> VantorCompression::DecompressString(std::string_view compressedText) {
  const std::optional<std::vector<unsigned char>> bytes = Base64::Decode(compressedText);
  if (!bytes) return Fail("the text is not Base64");
  if (bytes->size() < kLengthSize) return Fail("the length field is missing");
  std::uint32_t raw = 0;
  for (std::size_t i = 0; i < kLengthSize; ++i) raw |= static_cast<std::uint32_t>((*bytes)[i]) << (8 * i);
  const auto length = static_cast<std::int32_t>(raw);
  if (length < 0) return Fail("the length field is negative");

  const std::size_t streamSize = bytes->size() - kLengthSize;
  if (streamSize > std::numeric_limits<uInt>::max()) return Fail("the data is too long");
  // Twenty bytes of stream allow a length of up to 1032 * 20 + 1024 = 21664. The ratio is 64-bit,
  // so the product cannot wrap.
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
    const int result = inflate(&zs, Z_FINISH);
    if (result == Z_STREAM_END) break;
    if (result == Z_OK) continue;
    // Z_BUF_ERROR covers both a full output and input that has run out, so avail_out decides which
    // of the two is reported.
    if (result == Z_BUF_ERROR && zs.avail_out == 0) return Fail("the data holds more than the length field says");
    if (result == Z_BUF_ERROR) return Fail("the gzip data is cut short");
    return Fail("the gzip data is damaged");
  }
  // Bytes after the end of the gzip stream are ignored.
  if (zs.total_out != static_cast<uLong>(length)) return Fail("the data holds less than the length field says");
  // By now zlib has checked the CRC and size in the gzip trailer, and the string is filled to its
  // last byte.
  return text;
}
