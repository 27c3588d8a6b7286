#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/cloud/CloudError.h"
#include "services/cloud/CloudTypes.h"

namespace services {

// Reads the fields of one request body and collects what is wrong with them, field by
// field: a missing or mistyped field is a malformed request, one too large is a payload
// too large, a value outside its range is an invalid parameter. The first problem picks
// the code; the details name every field.
class RequestReader {
 public:
  explicit RequestReader(const nlohmann::json& body);

  std::optional<std::string> Text(const char* field, std::size_t maxBytes, bool required = true);
  bool Flag(const char* field, bool fallback);
  std::optional<std::int64_t> Integer(const char* field, std::int64_t min, std::int64_t max,
                                      std::optional<std::int64_t> fallback = std::nullopt);
  // An absent list reads as empty.
  std::vector<std::string> TextList(const char* field, std::size_t maxItems, std::size_t maxItemBytes);
  CloudStringMap TextMap(const char* field, std::size_t maxItems, std::size_t maxKeyBytes, std::size_t maxValueBytes);
  std::map<std::string, std::int64_t> IntegerMap(const char* field, std::size_t maxItems, std::size_t maxKeyBytes);
  // Any JSON value; null when absent.
  nlohmann::json Value(const char* field) const;
  bool Has(const char* field) const;

  void Problem(CloudErrorCode code, const std::string& field, const std::string& message);
  bool Ok() const { return !code_; }
  CloudError Error() const;

 private:
  const nlohmann::json* Find(const char* field) const;

  const nlohmann::json& body_;
  std::optional<CloudErrorCode> code_;
  std::map<std::string, std::vector<std::string>> details_;
};

}  // namespace services
