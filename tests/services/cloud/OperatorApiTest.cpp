/*
 * Tests the operator commands that the cloud server offers over HTTP beside the player operations.
 * The Operator helper posts a command with a secret header, a session header, both or neither, and
 * the results are read back through an ordinary player session. One fixture configures a secret,
 * and a second leaves it unset to show that the commands are then absent.
 */
#include "services/cloud/server/OperatorApi.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

constexpr const char* kOperatorSecret = "operator-secret-for-tests-0123";

class OperatorApiTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override { s.operatorSecret = kOperatorSecret; }

  Reply Operator(const std::string& command, const Json& body, const std::string& secret = kOperatorSecret,
                 const std::string& ticket = "") {
    httplib::Headers headers;
    // An empty argument leaves the header out altogether, which is a different request from
    // sending it with an empty value.
    if (!secret.empty()) headers.emplace(std::string(OperatorApi::kSecretHeader), secret);
    if (!ticket.empty()) headers.emplace(std::string(P::kSessionHeader), ticket);
    const auto result = http_->Post(std::string(OperatorApi::kPrefix) + command, headers, body.dump(), "application/json");
    // No HTTP answer at all becomes status -1 with a null body, so a lost connection cannot pass
    // for a server reply.
    if (!result) return {-1, Json()};
    return {result->status, Json::parse(result->body, nullptr, false)};
  }
};

TEST_F(OperatorApiTest, TheLevelReachesTheAccountsDataOnlyWithTheOperatorSecret) {
  const Player guest = Guest("device-one");
  const Json body = {{"customId", "device-one"}, {"level", 10}};
  // A player's own session opens nothing, in either header.
  EXPECT_EQ(Operator("SetPlayerLevel", body, "").Code(), 1403);
  EXPECT_EQ(Operator("SetPlayerLevel", body, "", guest.ticket).Code(), 1403);
  EXPECT_EQ(Operator("SetPlayerLevel", body, guest.ticket).Code(), 1403);
  // The right secret with one character added: a comparison of the leading part alone would let it
  // through.
  EXPECT_EQ(Operator("SetPlayerLevel", body, std::string(kOperatorSecret) + "x").Code(), 1403);
  EXPECT_FALSE(Call(guest, P::kGetUserData).Data()["data"].contains("lvl")) << "a refused command changed the data";

  const Reply set = Operator("SetPlayerLevel", body);
  ASSERT_EQ(set.Code(), 0) << set.body.dump();
  // The command named the player by custom id; the answer gives the player id it was resolved to.
  EXPECT_EQ(set.Data()["playerId"], guest.id);
  // The level is sent as the number 10 but is kept as the text "10", like other user data values.
  EXPECT_EQ(Call(guest, P::kGetUserData).Data()["data"]["lvl"], "10");

  ASSERT_EQ(Call(guest, P::kUpdateUserData, {{"data", {{"cash", "250"}, {"xp", "40"}}}}).Code(), 0);
  // A requested key that does not exist is left out of the answer rather than returned as null,
  // and "xp", which exists but was not requested, is left out too.
  const Reply read = Operator("GetUserData", {{"playerId", guest.id}, {"keys", {"cash", "lvl", "missing"}}});
  ASSERT_EQ(read.Code(), 0) << read.body.dump();
  EXPECT_EQ(read.Data()["data"], (Json{{"cash", "250"}, {"lvl", "10"}}));
}

TEST_F(OperatorApiTest, BadRequestsAreRefusedAndChangeNothing) {
  const Player guest = Guest("device-two");
  struct Case {
    const char* what;
    std::string command;
    Json body;
    int code;
  };
  // Exactly one id must be given: none is refused, and so are two, even though both name the same
  // guest. Levels 0 and 101 are refused for their range, the text "5" for its type, all with 1422.
  const Case cases[] = {
      {"level below 1", "SetPlayerLevel", {{"customId", "device-two"}, {"level", 0}}, 1422},
      {"level above the top", "SetPlayerLevel", {{"customId", "device-two"}, {"level", 101}}, 1422},
      {"level as text", "SetPlayerLevel", {{"customId", "device-two"}, {"level", "5"}}, 1422},
      {"no player named", "SetPlayerLevel", {{"level", 5}}, 1422},
      {"two ids", "SetPlayerLevel", {{"customId", "device-two"}, {"playerId", guest.id}, {"level", 5}}, 1422},
      {"unknown login", "SetPlayerLevel", {{"customId", "device-nobody"}, {"level", 5}}, 1001},
      {"unknown player", "GetUserData", {{"playerId", "0000000000000000"}}, 1001},
      {"keys not a list", "GetUserData", {{"customId", "device-two"}, {"keys", "cash"}}, 1422},
      {"unknown command", "DropTables", {{"customId", "device-two"}}, 1404},
  };
  for (const Case& c : cases) EXPECT_EQ(Operator(c.command, c.body).Code(), c.code) << c.what;
  EXPECT_FALSE(Call(guest, P::kGetUserData).Data()["data"].contains("lvl"));
}

// Derives from CloudTest directly, so the Configure that sets a secret does not apply.
class OperatorApiOffTest : public CloudTest {};

TEST_F(OperatorApiOffTest, WithoutAnOperatorSecretTheCommandsDoNotExist) {
  Guest("device-three");
  // The header is present but empty. An unset secret must not be matched by an empty one.
  httplib::Headers headers{{std::string(OperatorApi::kSecretHeader), ""}};
  const auto result = http_->Post(std::string(OperatorApi::kPrefix) + "SetPlayerLevel", headers,
                                  Json{{"customId", "device-three"}, {"level", 10}}.dump(), "application/json");
  ASSERT_TRUE(result);
  // The answer is 404, not a refusal for a wrong secret, so the commands look like any unknown
  // path.
  EXPECT_EQ(result->status, 404);
}

TEST(OperatorSettings, AShortOperatorSecretIsRefused) {
  CloudServerSettings settings = CloudServerSettings::Defaults();
  std::string error;
  EXPECT_FALSE(settings.Apply(Json{{"operatorSecret", "short"}}, error));
  EXPECT_NE(error.find("operatorSecret"), std::string::npos) << error;
  // The same settings object accepts a longer secret after the refusal, so a failed Apply does not
  // spoil later ones.
  EXPECT_TRUE(settings.Apply(Json{{"operatorSecret", kOperatorSecret}}, error)) << error;
}

}  // namespace
}  // namespace services::test
