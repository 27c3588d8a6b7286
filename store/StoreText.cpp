/*
 * The text is copied in one pass from left to right, so braces that arrive inside an argument are
 * not filled in again.
 */
#include "store/StoreText.h"

#include <charconv>
#include <vector>

std::string StoreText::Format(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      const std::size_t close = format.find('}', i + 1);
      // An empty "{}" or an unclosed brace is copied as text. With arguments "a" and "b",
      // "{1}-{2}" gives "b-{2}".
      if (close != std::string_view::npos && close > i + 1) {
        const std::string_view digits = format.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // Only a plain number of an argument that exists is a place; anything else is text.
        if (error == std::errc() && end == digits.data() + digits.size() && index < values.size()) {
          out += values[index];
          // The loop's increment then steps past the closing brace.
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}
