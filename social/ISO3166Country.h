/*
 * Stores a country's name, its two- and three-letter codes and its number, all supplied together
 * at construction.
 */
#pragma once

#include <string>

// One row of the ISO 3166-1 table.
struct ISO3166Country {
  std::string Name;
  std::string Alpha2;
  std::string Alpha3;
  // Held as an integer, so leading zeros are not kept: 008 is 8.
  int NumericCode = 0;

  ISO3166Country(std::string name, std::string alpha2, std::string alpha3, int numericCode)
      : Name(std::move(name)), Alpha2(std::move(alpha2)), Alpha3(std::move(alpha3)), NumericCode(numericCode) {}
};
