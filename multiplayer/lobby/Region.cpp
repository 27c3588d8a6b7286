/*
 * Maps region codes to text keys through one static table built on the first call; code 4 has no
 * entry, so looking it up gives nullopt.
 */
#include "multiplayer/lobby/Region.h"

const std::map<int, std::string_view>& Region::REGIONS() {
  static const std::map<int, std::string_view> regions{
      {0, "UI_REGION_EUROPE"}, {1, "UI_REGION_USA"},      {2, "UI_REGION_ASIA"},          {3, "UI_REGION_JP"},
      {5, "UI_REGION_AUS"},    {6, "UI_REGION_USA_WEST"}, {7, "UI_REGION_SOUTH_AMERICA"}, {8, "UI_REGION_CANADA"},
  };
  return regions;
}

std::optional<std::string_view> Region::KeyOf(int code) {
  const auto it = REGIONS().find(code);
  if (it == REGIONS().end()) return std::nullopt;
  return it->second;
}
