#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/rooms/RoomValue.h"

namespace services::rooms {

// Reader of what WireWriter writes. Every read past the end, every unknown type code and
// every boolean other than 0 or 1 marks the reader failed; later reads then give zeros, so a
// decoder checks `ok()` once at the end.
class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32();
  bool Bool();
  // Refuses text that is not well-formed UTF-8.
  std::string Text();
  // Every byte left.
  std::vector<std::uint8_t> Rest();
  // A list length that cannot be right (more items than bytes left) fails the reader, so a
  // hostile count never reserves memory.
  std::size_t Count();
  Vec3 Vector();
  Quat Rotation();
  Value TypedValue();
  PropertyTable Table();

  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  void Fail() { ok_ = false; }

 private:
  bool Need(std::size_t n);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace services::rooms
