/*
 * Converts login types to names and back through one table, so both directions agree.
 */
#include "backend/LoginType.h"

#include <utility>

namespace {
constexpr std::pair<LoginType, std::string_view> kNames[] = {
    {LoginType::Guest, "Guest"},   {LoginType::Login, "Login"},       {LoginType::Google, "Google"},
    {LoginType::GameCenter, "GameCenter"}, {LoginType::Facebook, "Facebook"},
};
}  // namespace

std::string_view LoginTypeName(LoginType type) {
  for (const auto& [member, name] : kNames)
    if (member == type) return name;
  // Reached by a value outside the table; ParseLoginType instead returns none for unknown text,
  // such as "google".
  return "Login";
}

std::optional<LoginType> ParseLoginType(std::string_view name) {
  for (const auto& [member, text] : kNames)
    if (text == name) return member;
  return std::nullopt;
}
