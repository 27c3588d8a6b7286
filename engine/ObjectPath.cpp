/*
 * Cuts a path at its slashes. The parts are views into the caller's text, so that text must
 * outlive them; one empty part discards the whole result.
 */
#include "engine/ObjectPath.h"

namespace engine {

std::vector<std::string_view> ObjectPath::Split(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return {};
    parts.push_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace engine
