#pragma once

#include <optional>
#include <string>

#include "services/cloud/CloudTypes.h"

namespace services {

// The operator's title-data file: one JSON object of key -> text.
class TitleDataFile {
 public:
  // Nothing, with `error` set, when the file is missing, not JSON, or holds a value that
  // is not a text.
  static std::optional<CloudStringMap> Load(const std::string& path, std::string& error);
};

}  // namespace services
