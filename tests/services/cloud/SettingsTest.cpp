/*
 * Checks how server settings are overridden from JSON, which risky choices they report, and when
 * the server refuses to start. A refusal shows as an error or log line naming the cause, and for
 * Start as a 0 where a positive port is otherwise returned. The last test sends plain HTTP
 * requests beside the game client to show that a request has to name the served title.
 */
#include "engine/Log.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

TEST(CloudServerSettingsTest, FilesOverrideFieldsAndTyposAreErrors) {
  CloudServerSettings s = CloudServerSettings::Defaults();
  std::string error;
  ASSERT_TRUE(s.Apply(Json{{"port", 8080}, {"ticketSecret", "a-long-deployment-secret"},
                           {"limits", {{"maxUpdateKeys", 20}, {"maxStatistics", 50}}}, {"throttle", {{"attemptsPerAddress", 5}}}},
                      error))
      << error;
  EXPECT_EQ(s.port, 8080);
  EXPECT_EQ(s.ticketSecret, "a-long-deployment-secret");
  EXPECT_EQ(s.limits.maxUpdateKeys, 20);
  EXPECT_EQ(s.limits.maxStatistics, 50);
  EXPECT_EQ(s.throttle.attemptsPerAddress, 5);

  // Each case pairs a bad file with the field its error must name, nested fields by their dotted
  // path. The secret is 15 characters, one too few. The two huge numbers guard against narrowing
  // to 32 bits: 4294967297 would turn into port 1 and 4294967296 into a limit of 0, both of which
  // could pass for real values.
  const struct {
    Json json;
    const char* mentions;
  } bad[] = {
      {{{"ticketSecrt", "x"}}, "ticketSecrt"},
      {{{"ticketSecret", "fifteen-chars.."}}, "ticketSecret"},
      {{{"port", "8080"}}, "port"},
      {{{"port", 70000}}, "port"},
      {{{"limits", {{"maxUpdateKey", 1}}}}, "limits.maxUpdateKey"},
      {{{"limits", 5}}, "limits"},
      {{{"httpThreads", -1}}, "httpThreads"},
      {{{"port", 4294967297}}, "port"},
      {{{"limits", {{"maxFriends", 4294967296}}}}, "limits.maxFriends"},
      {Json::array(), "settings"},
  };
  for (const auto& c : bad) {
    // Every case starts from a fresh copy holding port 8080, and the error is cleared so that the
    // text of an earlier case cannot satisfy the search.
    CloudServerSettings copy = s;
    error.clear();
    EXPECT_FALSE(copy.Apply(c.json, error)) << c.json.dump();
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(copy.port, 8080) << "a refused file changes nothing";
  }
}

TEST(CloudServerSettingsTest, InsecureChoicesAreNamed) {
  CloudServerSettings s = CloudServerSettings::Defaults();
  EXPECT_EQ(s.InsecureChoices().size(), 3u) << "the built-in ticket, sign-in and game-centre secrets";
  EXPECT_EQ(s.DevelopmentSecrets(),
            (std::vector<std::string>{"ticketSecret", "gameServicesSecret", "gameCenterPublicKeyHex"}));
  s.ticketSecret = "a-long-deployment-secret";
  s.gameServicesSecret = "another-deployment-secret";
  s.gameCenterPublicKeyHex = Crypto::ToHex(std::string(32, 'k'));
  EXPECT_TRUE(s.InsecureChoices().empty());
  EXPECT_TRUE(s.DevelopmentSecrets().empty());
  s.listenAddress = "0.0.0.0";
  ASSERT_EQ(s.InsecureChoices().size(), 1u);
  EXPECT_NE(s.InsecureChoices()[0].find("0.0.0.0"), std::string::npos);
  // A secret that is too short is reported even though it is not the built-in one, so it joins the
  // listen address as the second entry.
  s.ticketSecret = "short";
  EXPECT_EQ(s.InsecureChoices().size(), 2u);
}

TEST(CloudServerSettingsTest, TheServerWarnsOfInsecureDefaultsAtStart) {
  // Locals are destroyed in reverse order: the folder outlives the server whose database lies in
  // it, and the log capture is in place before Start writes its warnings.
  TempFolder folder;
  engine::LogCapture log;
  CloudServer server(TestSettings(folder, nullptr));
  ASSERT_GT(server.Start(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "service-ticket secret is the built-in development value"));
  // Searching with rfind from position 0 is a prefix test; the port after the colon varies.
  EXPECT_EQ(server.BaseUrl().rfind("http://127.0.0.1:", 0), 0u) << "loopback by default";
}

TEST(CloudServerSettingsTest, AShortTicketSecretKeepsTheServerFromStarting) {
  TempFolder folder;
  engine::LogCapture log;
  CloudServerSettings settings = TestSettings(folder, nullptr);
  // Here the secret is set directly and not through Apply, so Start has to check the length
  // itself. The two values sit on either side of the limit: 15 characters are refused, 16 start
  // the server.
  settings.ticketSecret = "fifteen-chars..";
  CloudServer server(settings);
  EXPECT_EQ(server.Start(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ticketSecret must be at least 16 characters"));
  settings.ticketSecret = "sixteen-chars...";
  CloudServer longer(settings);
  EXPECT_GT(longer.Start(), 0);
}

TEST(CloudServerSettingsTest, AServerThatCannotOpenItsStoreDoesNotStart) {
  TempFolder folder;
  CloudServerSettings s = TestSettings(folder, nullptr);
  // SQLite creates a missing database file but not missing folders, so opening this path fails.
  s.databasePath = folder.File("no/such/folder/cloud.db");
  engine::LogCapture log;
  CloudServer server(s);
  EXPECT_EQ(server.Start(), 0);
  EXPECT_FALSE(server.IsRunning());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot open the database"));
}

}  // namespace
}  // namespace services::test

namespace services::test {
namespace {

using TitleIdTest = CloudTest;

// The alias gives these tests a suite name of their own while they run on the plain CloudTest
// fixture.
TEST_F(TitleIdTest, RequestsMustNameTheServedTitleByDefault) {
  EXPECT_EQ(CloudServerSettings().titleId, "ashfang");
  const std::string body = Json{{"customId", "d"}, {"createAccount", true}}.dump();
  httplib::Client bare(server_->BaseUrl());
  // Tries a missing header and a wrong title with a login that is otherwise valid, so only the
  // title can cause the 1403.
  for (const httplib::Headers& headers : {httplib::Headers{}, httplib::Headers{{"X-Ashfang-Title", "other"}}}) {
    const auto refused = bare.Post("/client/LoginWithCustomId", headers, body, "application/json");
    // Makes sure that an HTTP reply arrived at all before its body is read.
    ASSERT_TRUE(refused);
    EXPECT_EQ(Json::parse(refused->body)["error"]["code"], 1403);
  }
  CloudClient client(server_->BaseUrl());
  client.SetTitleId("ashfang");
  bool loggedIn = false;
  // The login is asynchronous: success is the callback setting the flag, which PollUntil waits
  // for.
  client.LoginWithCustomId("d", true, [&](const LoginResult&) { loggedIn = true; }, nullptr);
  EXPECT_TRUE(PollUntil(client, [&] { return loggedIn; }));
}

}  // namespace
}  // namespace services::test
