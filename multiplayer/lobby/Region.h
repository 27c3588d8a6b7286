#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The room service's regions as the game shows them: code to text key.
class Region {
 public:
  static const std::map<int, std::string_view>& REGIONS();
  // The text key of a region, none for the regions the game does not show.
  static std::optional<std::string_view> KeyOf(int code);
};
