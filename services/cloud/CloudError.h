#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// Numeric codes the game compares against; the names travel with them.
enum class CloudErrorCode : int {
  AccountNotFound = 1001,
  AccountBanned = 1002,
  InvalidEmailAddress = 1005,
  EmailAddressNotAvailable = 1006,
  InvalidUsername = 1007,
  InvalidPassword = 1008,
  UsernameNotAvailable = 1009,
  InvalidGoogleToken = 1026,
  DuplicateEmail = 1046,
  ServiceUnavailable = 1123,
  InvalidEmailOrPassword = 1142,
  MalformedRequest = 1400,
  NotAuthenticated = 1401,
  InvalidGameCenterIdentity = 1402,
  AccessDenied = 1403,
  NotFound = 1404,
  InvalidState = 1409,
  PayloadTooLarge = 1413,
  LimitExceeded = 1420,
  InvalidParams = 1422,
  Throttled = 1429,
  InternalError = 1500,
};

// One failure of a backend request, as the server reports it and as the client hands it to
// the game's error handler. `details` lists messages by the request field they concern.
struct CloudError {
  int code = 0;
  std::string name;
  std::string message;
  std::map<std::string, std::vector<std::string>> details;

  static CloudError Make(CloudErrorCode code, std::string message,
                         std::map<std::string, std::vector<std::string>> details = {});
  bool Is(CloudErrorCode other) const { return code == static_cast<int>(other); }

  static std::string_view NameOf(int code);
  // The HTTP status the server answers with for a code.
  static int HttpStatusOf(int code);

  nlohmann::json ToJson() const;
  static std::optional<CloudError> FromJson(const nlohmann::json& json);
};

}  // namespace services
