#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/rooms/RoomValue.h"

namespace services::rooms {

// Little-endian writer of the room protocol's field types. Texts and lists carry a 16-bit
// length; a text or list longer than that cannot be written and marks the writer failed.
class WireWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v);
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Text(std::string_view text);
  void Count(std::size_t count);
  void Raw(const std::vector<std::uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void Vector(const Vec3& v);
  void Rotation(const Quat& q);
  void TypedValue(const Value& value);
  void Table(const PropertyTable& table);

  bool ok() const { return ok_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  bool ok_ = true;
};

}  // namespace services::rooms
