#include "services/cloud/server/AccountRules.h"

#include <algorithm>

namespace services {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string AccountRules::Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<std::string> AccountRules::EmailKey(std::string_view email) {
  if (email.size() < 3 || email.size() > 254) return std::nullopt;
  const std::size_t at = email.find('@');
  if (at == std::string_view::npos || at == 0 || at > 64 || email.find('@', at + 1) != std::string_view::npos)
    return std::nullopt;
  const std::string_view domain = email.substr(at + 1);
  if (domain.empty() || domain.front() == '.' || domain.back() == '.' || domain.find('.') == std::string_view::npos ||
      domain.find("..") != std::string_view::npos)
    return std::nullopt;
  for (const char c : email) {
    const auto u = static_cast<unsigned char>(c);
    if (IsControl(u) || IsSpace(c) || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos)
      return std::nullopt;
  }
  std::string key(email);
  std::transform(key.begin(), key.end(), key.begin(), Lower);
  return key;
}

int AccountRules::CountCharacters(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

bool AccountRules::ValidName(std::string_view name) {
  const int length = CountCharacters(name);
  if (length < kMinNameLength || length > kMaxNameLength) return false;
  if (IsSpace(name.front()) || IsSpace(name.back())) return false;
  for (const char c : name)
    if (IsControl(static_cast<unsigned char>(c)) || std::string_view("*{}[]").find(c) != std::string_view::npos)
      return false;
  return true;
}

std::string AccountRules::NameKey(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), Lower);
  return key;
}

bool AccountRules::ValidPassword(std::string_view password) {
  return static_cast<std::size_t>(CountCharacters(password)) >= kMinPasswordLength &&
         password.size() <= kMaxPasswordBytes;
}

bool AccountRules::ValidExternalId(std::string_view id, std::size_t maxBytes) {
  if (id.empty() || id.size() > maxBytes) return false;
  return std::none_of(id.begin(), id.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

}  // namespace services
