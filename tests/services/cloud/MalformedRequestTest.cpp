/*
 * Sends broken, oversized and misdirected requests to the cloud server and checks that each gets a
 * uniform error and leaves the player's data alone. A table pairs raw bodies and paths with the
 * expected code; PostRaw sends them as they are, since a JSON builder could not produce most of
 * them. The connectivity check is tested apart, because it takes a form body and answers in its
 * own way.
 */
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

TEST_F(CloudTest, MalformedRequestsGetAClearErrorAndChangeNothing) {
  const Player p = Guest("device-1");
  // A marker stored beforehand. It is the only entry expected at the end, so a stray write or a
  // removal by any case would show.
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", {{"kept", "1"}}}}).Code(), 0);

  // One outer object plus 100 nested ones around the number 1. The braces balance, so the depth
  // alone is what can be refused.
  std::string deep = "{\"data\":";
  for (int i = 0; i < 100; ++i) deep += "{\"a\":";
  deep += "1";
  for (int i = 0; i < 100; ++i) deep += "}";
  deep += "}";
  const std::string client = std::string(P::kOperationPrefix);
  struct Case {
    const char* what;
    std::string path;
    std::string body;
    bool withSession;
    int code;
  };
  // The two huge counts differ on purpose. 99999999999999999999 exceeds the largest unsigned
  // 64-bit value and is no integer to the parser, giving 1400. 18446744073709551615 is exactly
  // that largest value, 2^64 - 1; read as signed it would become -1, and it must be refused as out
  // of range with 1422.
  const Case cases[] = {
      {"cut-off JSON", client + "UpdateUserData", R"({"data": {"a": "1")", true, 1400},
      {"a list, not an object", client + "UpdateUserData", R"([{"data": {"a": "1"}}])", true, 1400},
      {"a bare text", client + "UpdateUserData", R"("data")", true, 1400},
      {"not JSON at all", client + "UpdateUserData", "data=a", true, 1400},
      {"nested too deeply", client + "UpdateUserData", deep, true, 1400},
      {"invalid UTF-8", client + "UpdateUserData", "{\"data\": {\"a\": \"\xff\xfe\"}}", true, 1400},
      {"data as a text", client + "UpdateUserData", R"({"data": "a=1"})", true, 1400},
      {"value as a number", client + "UpdateUserData", R"({"data": {"a": 1}})", true, 1400},
      {"value as null", client + "UpdateUserData", R"({"data": {"a": null}})", true, 1400},
      {"nothing to do", client + "UpdateUserData", R"({})", true, 1400},
      {"removals as a text", client + "UpdateUserData", R"({"keysToRemove": "kept"})", true, 1400},
      {"keys as a number", client + "GetUserData", R"({"keys": 5})", true, 1400},
      {"flag as a text", client + "LoginWithCustomId", R"({"customId": "d", "createAccount": "yes"})", false, 1400},
      {"e-mail as a number", client + "LoginWithEmail", R"({"email": 5, "password": "x"})", false, 1400},
      {"count as a text", client + "GetLeaderboard", R"({"statisticName": "ps", "maxResults": "25"})", true, 1400},
      {"count as a fraction", client + "GetLeaderboard", R"({"statisticName": "ps", "maxResults": 2.5})", true, 1400},
      {"count past 64 bits", client + "GetLeaderboard", R"({"statisticName": "ps", "maxResults": 99999999999999999999})", true, 1400},
      {"count that wraps when signed", client + "GetLeaderboard", R"({"statisticName": "ps", "maxResults": 18446744073709551615})", true, 1422},
      {"parameter as a list", client + "ExecuteFunction", R"({"functionName": "setReadOnlyData", "functionParameter": ["version"]})", true, 1400},
      {"unknown operation", client + "DropTables", R"({})", true, 1404},
      {"unknown operation with odd characters", client + "Get%20UserData", R"({})", true, 1404},
      {"outside the operations", "/admin", R"({})", true, 1404},
      {"body over the limit", client + "UpdateUserData", std::string(settings_.limits.maxBodyBytes + 1, ' '), true, 1413},
  };
  for (const auto& c : cases) {
    // The login operations are sent without a ticket, as a client without a session would send
    // them.
    const Reply reply = PostRaw(c.path, c.body, c.withSession ? p.ticket : "");
    EXPECT_EQ(reply.Code(), c.code) << c.what << ": " << reply.body.dump();
    // The HTTP status, the name and the code must agree, and the message must not be empty, so a
    // client may rely on whichever it reads.
    EXPECT_EQ(reply.status, CloudError::HttpStatusOf(c.code)) << c.what;
    EXPECT_FALSE(reply.Error().value("message", "").empty()) << c.what;
    EXPECT_EQ(reply.Error()["name"], CloudError::NameOf(c.code)) << c.what;
  }
  EXPECT_EQ(Call(p, P::kGetUserData).Data()["data"], (Json{{"kept", "1"}}));

  // Other methods on an operation path answer in the same form.
  const auto get = http_->Get((client + "GetUserData").c_str());
  ASSERT_TRUE(get);
  // Parsing runs with exceptions turned off, so a body that is not JSON does not throw at this
  // point.
  EXPECT_EQ(Json::parse(get->body, nullptr, false)["error"]["code"], 1404);
}

TEST_F(CloudTest, ConnectivityCheckAnswersTheGamesForm) {
  // The game sends a form body under a JSON content type.
  const Reply ok = PostRaw(std::string(P::kConnectivityPath), "chk_conn=y");
  EXPECT_EQ(ok.status, 200);
  // Sent again without the helper because the test looks for "200" in the body's raw text.
  const auto raw = http_->Post(std::string(P::kConnectivityPath).c_str(), "chk_conn=y", "application/json");
  ASSERT_TRUE(raw);
  EXPECT_NE(raw->body.find("200"), std::string::npos);
  // Only the expected form value is accepted; another value and an empty body both give 400.
  EXPECT_EQ(PostRaw(std::string(P::kConnectivityPath), "chk_conn=n").status, 400);
  EXPECT_EQ(PostRaw(std::string(P::kConnectivityPath), "").status, 400);
}

}  // namespace
}  // namespace services::test
