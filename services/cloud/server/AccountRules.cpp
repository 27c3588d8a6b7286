#include "services/cloud/server/AccountRules.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <memory>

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

// UTS #39 skeletons: two names with the same skeleton look alike. The checker is made once
// and only read afterwards, which ICU allows from any thread.
const USpoofChecker* SpoofChecker() {
  static const std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)> checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* made = uspoof_open(&status);
    if (U_FAILURE(status)) made = nullptr;
    return std::unique_ptr<USpoofChecker, void (*)(USpoofChecker*)>(made, [](USpoofChecker* c) {
      if (c) uspoof_close(c);
    });
  }();
  return checker.get();
}

// Small capitals pass for their letters, yet neither normalisation nor the skeleton data
// maps them; their Unicode names say which letter each one is.
char SmallCapitalOf(UChar32 c) {
  if (c < 0x80) return 0;
  char name[96];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_charName(c, U_UNICODE_CHAR_NAME, name, sizeof name, &status);
  constexpr std::string_view kPrefix = "LATIN LETTER SMALL CAPITAL ";
  const std::string_view text(name, U_SUCCESS(status) && length > 0 ? static_cast<std::size_t>(length) : 0);
  if (text.size() != kPrefix.size() + 1 || !text.starts_with(kPrefix)) return 0;
  const char letter = text.back();
  return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : 0;
}

// Compatibility forms (fullwidth, mathematical, ligatures) as their plain letters, case
// folded, decomposed, and without the marks drawn over or under letters.
icu::UnicodeString FoldedWithoutMarks(const icu::UnicodeString& text, UErrorCode& status) {
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCCasefoldInstance(status);
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return text;
  const icu::UnicodeString decomposed = nfd->normalize(nfkc->normalize(text, status), status);
  icu::UnicodeString out;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    const int8_t type = u_charType(c);
    if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK) {
      if (const char letter = SmallCapitalOf(c)) out.append(static_cast<UChar32>(letter));
      else out.append(c);
    }
    i += U16_LENGTH(c);
  }
  return out;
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
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  icu::UnicodeString key = FoldedWithoutMarks(text, status);
  if (const USpoofChecker* checker = SpoofChecker(); checker && U_SUCCESS(status)) {
    // A skeleton may hold capitals and marks again (small capitals become capitals): fold
    // once more so that every look-alike lands on one key.
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker, 0, key, skeleton, &status);
    if (U_SUCCESS(status)) key = FoldedWithoutMarks(skeleton, status);
  }
  if (U_FAILURE(status)) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
  }
  std::string out;
  key.toUTF8String(out);
  return out;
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
