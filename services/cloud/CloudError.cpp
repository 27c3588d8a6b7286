/*
 * Builds backend errors, names their codes and converts them to and from the JSON form in which
 * client and server exchange them. Make fills in the name through NameOf, and FromJson falls back
 * on the same table when the JSON brings no name. Reading is lenient: an integer code is all it
 * insists on, and other fields that are absent or of the wrong type are left out. Nothing here
 * keeps state between calls.
 */
#include "services/cloud/CloudError.h"

namespace services {

CloudError CloudError::Make(CloudErrorCode code, std::string message,
                            std::map<std::string, std::vector<std::string>> details) {
  const int value = static_cast<int>(code);
  return CloudError{value, std::string(NameOf(value)), std::move(message), std::move(details)};
}

std::string_view CloudError::NameOf(int code) {
  // The enum has a fixed underlying type of int, so casting a number that matches no enumerator is
  // well defined; it falls past the switch to "Unknown". With no default label, a compiler that
  // checks enum switches can point out a new code that has no name yet.
  switch (static_cast<CloudErrorCode>(code)) {
    case CloudErrorCode::AccountNotFound: return "AccountNotFound";
    case CloudErrorCode::AccountBanned: return "AccountBanned";
    case CloudErrorCode::InvalidEmailAddress: return "InvalidEmailAddress";
    case CloudErrorCode::EmailAddressNotAvailable: return "EmailAddressNotAvailable";
    case CloudErrorCode::InvalidUsername: return "InvalidUsername";
    case CloudErrorCode::InvalidPassword: return "InvalidPassword";
    case CloudErrorCode::UsernameNotAvailable: return "UsernameNotAvailable";
    case CloudErrorCode::InvalidGoogleToken: return "InvalidGoogleToken";
    case CloudErrorCode::DuplicateEmail: return "DuplicateEmail";
    case CloudErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case CloudErrorCode::InvalidEmailOrPassword: return "InvalidEmailOrPassword";
    case CloudErrorCode::MalformedRequest: return "MalformedRequest";
    case CloudErrorCode::NotAuthenticated: return "NotAuthenticated";
    case CloudErrorCode::InvalidGameCenterIdentity: return "InvalidGameCenterIdentity";
    case CloudErrorCode::AccessDenied: return "AccessDenied";
    case CloudErrorCode::NotFound: return "NotFound";
    case CloudErrorCode::InvalidState: return "InvalidState";
    case CloudErrorCode::PayloadTooLarge: return "PayloadTooLarge";
    case CloudErrorCode::LimitExceeded: return "LimitExceeded";
    case CloudErrorCode::InvalidParams: return "InvalidParams";
    case CloudErrorCode::Throttled: return "Throttled";
    case CloudErrorCode::InternalError: return "InternalError";
  }
  return "Unknown";
}

int CloudError::HttpStatusOf(int code) {
  switch (static_cast<CloudErrorCode>(code)) {
    case CloudErrorCode::NotAuthenticated: return 401;
    case CloudErrorCode::AccountBanned:
    case CloudErrorCode::AccessDenied: return 403;
    case CloudErrorCode::AccountNotFound:
    case CloudErrorCode::NotFound: return 404;
    case CloudErrorCode::InvalidState: return 409;
    case CloudErrorCode::PayloadTooLarge: return 413;
    case CloudErrorCode::Throttled: return 429;
    case CloudErrorCode::InternalError: return 500;
    case CloudErrorCode::ServiceUnavailable: return 503;
    // Shared by the codes not listed above and by unknown numbers. The status can't be worked out
    // from the digits: 1403 gives 403, but 1422 gives 400.
    default: return 400;
  }
}

nlohmann::json CloudError::ToJson() const {
  // Starts as an object so that an error without details writes {} and not null.
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [field, messages] : details) fields[field] = messages;
  return {{"code", code}, {"name", name}, {"message", message}, {"details", fields}};
}

std::optional<CloudError> CloudError::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto code = json.find("code");
  // A code of 1001 passes, while "1001" or 1001.0 makes the whole result nullopt.
  if (code == json.end() || !code->is_number_integer()) return std::nullopt;
  CloudError error;
  error.code = code->get<int>();
  const auto name = json.find("name");
  error.name = name != json.end() && name->is_string() ? name->get<std::string>()
                                                       : std::string(NameOf(error.code));
  const auto message = json.find("message");
  if (message != json.end() && message->is_string()) error.message = message->get<std::string>();
  const auto details = json.find("details");
  if (details != json.end() && details->is_object()) {
    for (const auto& [field, messages] : details->items()) {
      if (!messages.is_array()) continue;
      // Creates the entry before looking at the messages, so a field whose array is empty or holds
      // no strings still appears, with an empty list.
      auto& list = error.details[field];
      for (const auto& m : messages)
        if (m.is_string()) list.push_back(m.get<std::string>());
    }
  }
  return error;
}

}  // namespace services
