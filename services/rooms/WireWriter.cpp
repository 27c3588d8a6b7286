/*
 * Appends fields to a growing byte vector, low byte first, in the layout WireReader expects.
 * Tables and typed values go through Count, Text and the number writers down to U8. A length that
 * does not fit 16 bits clears ok_, which is not set again, so ok() has to be checked before the
 * bytes are used.
 */
#include "services/rooms/WireWriter.h"

#include <bit>
#include <limits>

namespace services::rooms {

void WireWriter::U16(std::uint16_t v) {
  U8(static_cast<std::uint8_t>(v));
  U8(static_cast<std::uint8_t>(v >> 8));
}

void WireWriter::U32(std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
}

void WireWriter::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

void WireWriter::Count(std::size_t count) {
  if (count > std::numeric_limits<std::uint16_t>::max()) {
    ok_ = false;
    // The length becomes 0 instead of being cut to 16 bits, where 65537 would read as 1.
    count = 0;
  }
  U16(static_cast<std::uint16_t>(count));
}

void WireWriter::Text(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
    ok_ = false;
    text = {};
  }
  Count(text.size());
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void WireWriter::Vector(const Vec3& v) {
  F32(v.x);
  F32(v.y);
  F32(v.z);
}

void WireWriter::Rotation(const Quat& q) {
  F32(q.x);
  F32(q.y);
  F32(q.z);
  F32(q.w);
}

void WireWriter::TypedValue(const Value& value) {
  // The code comes first because the reader picks the type of the value from it.
  U8(static_cast<std::uint8_t>(TypeOf(value)));
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) I32(v);
        else if constexpr (std::is_same_v<T, float>) F32(v);
        else if constexpr (std::is_same_v<T, std::uint8_t>) U8(v);
        else if constexpr (std::is_same_v<T, bool>) Bool(v);
        else if constexpr (std::is_same_v<T, std::string>) Text(v);
        else Vector(v);
      },
      value);
}

void WireWriter::Table(const PropertyTable& table) {
  Count(table.size());
  for (const Property& p : table) {
    Text(p.key);
    TypedValue(p.value);
  }
}

}  // namespace services::rooms
