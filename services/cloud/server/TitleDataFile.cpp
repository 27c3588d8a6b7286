/*
 * Reads a whole JSON object into a string map, all or nothing: the first value that is not a
 * string discards the entries gathered so far.
 */
#include "services/cloud/server/TitleDataFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace services {

std::optional<CloudStringMap> TitleDataFile::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the title-data file " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which is no object either, so
  // one check covers both.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object()) {
    error = "the title-data file " + path + " is not a JSON object";
    return std::nullopt;
  }
  CloudStringMap data;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      error = "the title-data value of \"" + key + "\" is not a text";
      return std::nullopt;
    }
    data.emplace(key, value.get<std::string>());
  }
  return data;
}

}  // namespace services
