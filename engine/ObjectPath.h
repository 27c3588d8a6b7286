#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Object names below one another, separated by '/' ("Body/Arm/Hand"), as the Find lookups take
// them.
class ObjectPath {
 public:
  // The names in order; none when any name is empty ("", "a//b", "a/"), since no object has an
  // empty name to match.
  static std::vector<std::string_view> Split(std::string_view path);
};

}  // namespace engine
