#pragma once

#include <optional>
#include <string_view>

// How the player logs in; stored by member name in the local preference "login_type".
enum class LoginType { Guest = 0, Login = 1, Google = 2, GameCenter = 3, Facebook = 4 };

std::string_view LoginTypeName(LoginType type);
// The member of that exact name; none for any other text.
std::optional<LoginType> ParseLoginType(std::string_view name);
