/*
 * Replaces numbered placeholders with the matching argument and copies all other text as it
 * stands.
 */
#include "backend/TextFormat.h"

#include <cctype>
#include <vector>

std::string TextFormat::Format(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      std::size_t j = i + 1;
      std::size_t index = 0;
      while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) index = index * 10 + (format[j++] - '0');
      // With the one argument "Ann", "{0} {5} {x}" gives "Ann {5} {x}": an unmatched brace is
      // copied and scanning goes on behind it.
      if (j > i + 1 && j < format.size() && format[j] == '}' && index < values.size()) {
        out += values[index];
        i = j;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}
