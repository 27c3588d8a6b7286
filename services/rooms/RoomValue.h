#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services::rooms {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quat&) const = default;
};

// The typed values of properties, call arguments and stream records. The wire code of each
// type is its index here plus one (see docs/rooms-protocol.md).
enum class ValueType : std::uint8_t { Int32 = 1, Float32 = 2, Byte = 3, Bool = 4, String = 5, Vector3 = 6 };

using Value = std::variant<std::int32_t, float, std::uint8_t, bool, std::string, Vec3>;

inline ValueType TypeOf(const Value& value) { return static_cast<ValueType>(value.index() + 1); }

struct Property {
  std::string key;
  Value value;
  bool operator==(const Property&) const = default;
};

// A whole property table, in the order its writer gave it.
using PropertyTable = std::vector<Property>;

inline const Value* FindProperty(const PropertyTable& table, std::string_view key) {
  for (const Property& p : table)
    if (p.key == key) return &p.value;
  return nullptr;
}

// Replaces the value under `key`, or appends it.
inline void SetProperty(PropertyTable& table, std::string_view key, Value value) {
  for (Property& p : table) {
    if (p.key == key) {
      p.value = std::move(value);
      return;
    }
  }
  table.push_back({std::string(key), std::move(value)});
}

}  // namespace services::rooms
