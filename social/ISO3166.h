#pragma once

#include "social/ISO3166Country.h"

#include <optional>
#include <string_view>
#include <vector>

// The ISO 3166-1 countries and territories, in the standard's order of English short names.
// Every lookup is ordinal and case-sensitive and gives the first matching row.
class ISO3166 {
 public:
  ISO3166() = delete;

  static const std::vector<ISO3166Country>& collection();
  static std::optional<ISO3166Country> FromAlpha2(std::string_view alpha2);
  static std::optional<ISO3166Country> FromAlpha3(std::string_view alpha3);
  static std::optional<ISO3166Country> FromNameExact(std::string_view name);
  static std::optional<ISO3166Country> FromNameContains(std::string_view part);
};
