/*
 * Answers operator requests: it checks the shared secret, validates the JSON body and runs one of
 * two commands against the store through OperatorCommands. Handle goes from the cheapest refusal
 * to the actual work, so a body is not parsed until the secret has matched and its size is within
 * bounds. Results are wrapped in a "data" envelope, while failures take their status and body from
 * CloudService::ErrorAnswer.
 */
#include "services/cloud/server/OperatorApi.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "services/cloud/CloudError.h"
#include "services/cloud/server/CloudService.h"
#include "services/common/Crypto.h"
#include "services/cloud/server/OperatorCommands.h"

namespace services {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxBodyBytes = 64 * 1024;
constexpr std::size_t kMaxIdBytes = 256;
constexpr std::size_t kMaxKeys = 100;

OperatorApi::Answer Error(CloudErrorCode code, const std::string& message) {
  const CloudService::Answer answer = CloudService::ErrorAnswer(CloudError::Make(code, message));
  return {answer.status, answer.body};
}

// The replace handler swaps invalid UTF-8 for a replacement character; with the default handler
// dump would throw on such stored text.
OperatorApi::Answer Ok(Json data) {
  Json envelope = Json::object();
  envelope["data"] = std::move(data);
  return {200, envelope.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The player named in the body: its "playerId" or "customId", texts of bounded length.
bool ReadPlayer(const Json& body, OperatorCommands::Player& player, std::string& error) {
  // Each slot points into player, so a field that is present is written straight to its member and
  // an absent one leaves it untouched.
  for (const auto& [field, slot] : {std::pair{"playerId", &player.playerId}, std::pair{"customId", &player.customId}}) {
    if (!body.contains(field)) continue;
    if (!body[field].is_string() || body[field].get<std::string>().empty() ||
        body[field].get<std::string>().size() > kMaxIdBytes) {
      error = std::string(field) + " must be a text of 1 to 256 bytes";
      return false;
    }
    *slot = body[field].get<std::string>();
  }
  // Also reached when neither field is given; that case is left to OperatorCommands.
  return true;
}

// The error code hangs on the wording of the message: rewording the "no player" text in
// OperatorCommands would turn AccountNotFound into InvalidParams.
OperatorApi::Answer Refused(const OperatorCommands::Outcome& outcome) {
  const bool missing = outcome.message.starts_with("no player");
  return Error(missing ? CloudErrorCode::AccountNotFound : CloudErrorCode::InvalidParams, outcome.message);
}

}  // namespace

OperatorApi::OperatorApi(std::string secret, CloudStore& store) : secret_(std::move(secret)), store_(store) {}

OperatorApi::Answer OperatorApi::Handle(std::string_view operation, const std::string& body,
                                        const std::string& secret) const {
  if (!Enabled()) return Error(CloudErrorCode::NotFound, "The backend has no operation of that name");
  // Digests of equal length, so that the comparison tells nothing of the secret's length either.
  if (!Crypto::ConstantTimeEqual(Crypto::Sha256(secret), Crypto::Sha256(secret_))) {
    engine::Log::Warning("Cloud: an operator request without the operator secret was refused");
    return Error(CloudErrorCode::AccessDenied, "Operator commands need the operator secret");
  }
  if (body.size() > kMaxBodyBytes) return Error(CloudErrorCode::PayloadTooLarge, "The request body is too large");
  // With exceptions off, a parse error gives a discarded value, which is not an object and so
  // fails the next check. An empty body counts as {}.
  const Json json = body.empty() ? Json::object() : Json::parse(body, nullptr, false);
  if (!json.is_object()) return Error(CloudErrorCode::MalformedRequest, "The request body must be a JSON object");
  OperatorCommands::Player player;
  std::string error;
  if (!ReadPlayer(json, player, error)) return Error(CloudErrorCode::InvalidParams, error);

  if (operation == "SetPlayerLevel") {
    // contains must come first: json is const, and indexing a const object with a missing key is
    // undefined.
    if (!json.contains("level") || !json["level"].is_number_integer())
      return Error(CloudErrorCode::InvalidParams, "level must be a whole number");
    // Read as 64 bits and range-checked before the cast to int below; cast first, 4294967297 would
    // become 1 and pass. An unsigned value too large for int64_t turns negative and is refused as
    // well.
    const auto level = json["level"].get<std::int64_t>();
    if (level < 1 || level > OperatorCommands::kMaxLevel)
      return Error(CloudErrorCode::InvalidParams, "level must be 1 to " + std::to_string(OperatorCommands::kMaxLevel));
    std::string playerId;
    const auto outcome = OperatorCommands::SetLevel(store_, player, static_cast<int>(level), Now(), &playerId);
    if (!outcome.ok) return Refused(outcome);
    engine::Log::Info("Cloud: operator: " + outcome.message);
    return Ok(Json{{"playerId", playerId}, {"level", level}});
  }
  if (operation == "GetUserData") {
    // Stays empty when the body has no "keys", and is passed on that way.
    std::vector<std::string> keys;
    if (json.contains("keys")) {
      if (!json["keys"].is_array() || json["keys"].size() > kMaxKeys)
        return Error(CloudErrorCode::InvalidParams, "keys must be a list of at most 100 texts");
      for (const Json& key : json["keys"]) {
        // One bad key refuses the whole request before the store is read.
        if (!key.is_string() || key.get<std::string>().empty() || key.get<std::string>().size() > kMaxIdBytes)
          return Error(CloudErrorCode::InvalidParams, "keys must be texts of 1 to 256 bytes");
        keys.push_back(key.get<std::string>());
      }
    }
    CloudStringMap data;
    std::string playerId;
    const auto outcome = OperatorCommands::ReadUserData(store_, player, keys, data, &playerId);
    if (!outcome.ok) return Refused(outcome);
    return Ok(Json{{"playerId", playerId}, {"data", Json(data)}});
  }
  // Reached only with the right secret and a well-formed body, so a caller without the secret gets
  // AccessDenied whatever operation it names.
  return Error(CloudErrorCode::NotFound, "The backend has no operator command of that name");
}

}  // namespace services
