#include "services/cloud/server/AccountRules.h"

#include <algorithm>

#include "services/common/Crypto.h"

namespace services {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Decodes one UTF-8 character at `i`, moving `i` past it; nothing when the bytes are not
// well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) { ++i; return lead; }
  if (lead >= 0xc2 && lead <= 0xdf) { length = 2; cp = lead & 0x1f; }
  else if (lead >= 0xe0 && lead <= 0xef) { length = 3; cp = lead & 0x0f; }
  else if (lead >= 0xf0 && lead <= 0xf4) { length = 4; cp = lead & 0x07; }
  else return std::nullopt;
  if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + static_cast<std::size_t>(k));
    if ((next & 0xc0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3f);
  }
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
    return std::nullopt;
  i += static_cast<std::size_t>(length);
  return cp;
}

// Characters that show nothing or change how their neighbours show: controls, spaces other
// than the plain one, joiners, direction marks, fillers, variation selectors and tags. Two
// names that differ only by them look the same.
bool Invisible(char32_t c) {
  const auto in = [c](char32_t from, char32_t to) { return c >= from && c <= to; };
  return c < 0x20 || in(0x7f, 0xa0) || c == 0xad || c == 0x34f || c == 0x61c || in(0x115f, 0x1160) ||
         in(0x17b4, 0x17b5) || in(0x180b, 0x180f) || in(0x2000, 0x200f) || in(0x2028, 0x202f) ||
         in(0x205f, 0x206f) || c == 0x2800 || c == 0x3000 || c == 0x3164 || in(0xfe00, 0xfe0f) || c == 0xfeff ||
         c == 0xffa0 || in(0xfff0, 0xfffb) || in(0x1d173, 0x1d17a) || in(0xe0000, 0xe0fff);
}

// Letters of the Cyrillic and Greek scripts that look like Latin ones, as the Latin letter
// they pass for (lower case).
char LatinLookAlike(char32_t c) {
  switch (c) {
    case 0x430: case 0x410: case 0x3b1: case 0x391: return 'a';
    case 0x412: case 0x432: case 0x392: case 0x3b2: case 0x44c: return 'b';
    case 0x441: case 0x421: case 0x3f2: case 0x3f9: return 'c';
    case 0x501: return 'd';
    case 0x435: case 0x415: case 0x450: case 0x451: case 0x401: case 0x395: case 0x3b5: return 'e';
    case 0x4bb: case 0x41d: case 0x43d: case 0x397: return 'h';
    case 0x456: case 0x406: case 0x3b9: case 0x399: case 0x457: case 0x407: return 'i';
    case 0x458: case 0x408: case 0x3f3: return 'j';
    case 0x43a: case 0x41a: case 0x3ba: case 0x39a: return 'k';
    case 0x4cf: case 0x4c0: return 'l';
    case 0x41c: case 0x43c: case 0x39c: return 'm';
    case 0x39d: case 0x3b7: return 'n';
    case 0x43e: case 0x41e: case 0x3bf: case 0x39f: case 0x3c3: return 'o';
    case 0x440: case 0x420: case 0x3c1: case 0x3a1: return 'p';
    case 0x51b: case 0x51a: return 'q';
    case 0x433: return 'r';
    case 0x455: case 0x405: return 's';
    case 0x442: case 0x422: case 0x3c4: case 0x3a4: return 't';
    case 0x3c5: case 0x3bc: return 'u';
    case 0x3bd: case 0x474: case 0x475: return 'v';
    case 0x51d: case 0x51c: case 0x448: case 0x3c9: return 'w';
    case 0x445: case 0x425: case 0x3c7: case 0x3a7: return 'x';
    case 0x443: case 0x423: case 0x3b3: case 0x3a5: case 0x4af: case 0x4ae: return 'y';
    case 0x396: return 'z';
    default: return 0;
  }
}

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
  for (std::size_t i = 0; i < name.size();) {
    const auto c = NextCodePoint(name, i);
    if (!c || Invisible(*c) || (*c < 0x80 && std::string_view("*{}[]").find(static_cast<char>(*c)) != std::string_view::npos))
      return false;
  }
  return true;
}

std::string AccountRules::NameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t start = i;
    const auto c = NextCodePoint(name, i);
    if (!c) {
      key.push_back(name[i++]);
      continue;
    }
    if (const char latin = LatinLookAlike(*c)) key.push_back(latin);
    else if (*c < 0x80) key.push_back(Lower(static_cast<char>(*c)));
    else key.append(name.substr(start, i - start));
  }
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

namespace services {

std::string AccountRules::PasswordCheck(const std::string& passwordHash) {
  return passwordHash.empty() ? std::string() : Crypto::ToHex(Crypto::Sha256(passwordHash));
}

}  // namespace services
