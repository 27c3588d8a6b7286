#pragma once

#include <string_view>

namespace services {

// Whether text is well-formed UTF-8: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing past the last code point.
class Utf8Validator {
 public:
  static bool IsValid(std::string_view text);
};

}  // namespace services
