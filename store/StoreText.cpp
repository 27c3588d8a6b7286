#include "store/StoreText.h"

#include <cctype>
#include <vector>

std::string StoreText::Format(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      std::size_t end = i + 1;
      while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end]))) ++end;
      if (end > i + 1 && end < format.size() && format[end] == '}') {
        const std::size_t index = std::stoul(std::string(format.substr(i + 1, end - i - 1)));
        if (index < values.size()) {
          out += values[index];
          i = end;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}
