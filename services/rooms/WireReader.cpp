/*
 * Decodes little-endian fields from a byte span by moving one cursor forward. Larger reads are
 * built from smaller ones: a table is a count followed by pairs of text and typed value, and these
 * come down to U8, U16 and U32. Fields carry no names, so they must be read in the order they were
 * written.
 */
#include "services/rooms/WireReader.h"

#include <bit>

#include "services/common/Utf8Validator.h"

namespace services::rooms {

bool WireReader::Need(std::size_t n) {
  // pos_ never passes the size, so the subtraction cannot wrap; with 10 bytes and pos_ at 8,
  // asking for 4 fails and the cursor stays put.
  if (!ok_ || bytes_.size() - pos_ < n) {
    ok_ = false;
    return false;
  }
  return true;
}

std::uint8_t WireReader::U8() {
  if (!Need(1)) return 0;
  return bytes_[pos_++];
}

std::uint16_t WireReader::U16() {
  if (!Need(2)) return 0;
  const std::uint16_t v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t WireReader::U32() {
  if (!Need(4)) return 0;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
  pos_ += 4;
  return v;
}

float WireReader::F32() { return std::bit_cast<float>(U32()); }

bool WireReader::Bool() {
  const std::uint8_t v = U8();
  if (v > 1) ok_ = false;
  return v == 1;
}

std::string WireReader::Text() {
  const std::size_t n = U16();
  if (!Need(n)) return {};
  std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  // Malformed text is still returned, with the cursor already past it; only ok() tells the caller.
  if (!Utf8Validator::IsValid(text)) ok_ = false;
  return text;
}

std::vector<std::uint8_t> WireReader::Rest() {
  if (!ok_) return {};
  std::vector<std::uint8_t> rest(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.end());
  pos_ = bytes_.size();
  return rest;
}

std::size_t WireReader::Count() {
  const std::size_t n = U16();
  if (!ok_ || n > bytes_.size() - pos_) {
    ok_ = false;
    return 0;
  }
  return n;
}

Vec3 WireReader::Vector() {
  Vec3 v;
  v.x = F32();
  v.y = F32();
  v.z = F32();
  return v;
}

Quat WireReader::Rotation() {
  Quat q;
  q.x = F32();
  q.y = F32();
  q.z = F32();
  q.w = F32();
  return q;
}

Value WireReader::TypedValue() {
  switch (static_cast<ValueType>(U8())) {
    case ValueType::Int32: return I32();
    case ValueType::Float32: return F32();
    case ValueType::Byte: return U8();
    case ValueType::Bool: return Bool();
    case ValueType::String: return Text();
    case ValueType::Vector3: return Vector();
  }
  // An unknown code gives no length to skip, so reading cannot go on; the zero is a filler.
  ok_ = false;
  return std::int32_t{0};
}

PropertyTable WireReader::Table() {
  const std::size_t n = Count();
  PropertyTable table;
  table.reserve(n);
  for (std::size_t i = 0; i < n && ok_; ++i) {
    Property p;
    p.key = Text();
    p.value = TypedValue();
    table.push_back(std::move(p));
  }
  return table;
}

}  // namespace services::rooms
