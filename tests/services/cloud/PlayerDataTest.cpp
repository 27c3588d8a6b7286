/*
 * Tests what the cloud server stores for a player and who may read or change it: title data, user
 * data, statistics, read-only data, display names and service tickets. Most tests act as one or
 * two guests, make a change through a call, then read it back to show that accepted changes took
 * effect and refused ones left no trace. PlayerDataTest lowers the limits so that a few batches
 * reach them. Operator access to the store is used where a player has no call for the change.
 */
#include <fstream>

#include "services/cloud/server/OperatorCommands.h"
#include "services/common/ServiceTicket.h"
#include "services/cloud/server/AccountRules.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// Keys(2) gives {"k0": "v0", "k1": "v1"}. Another prefix gives a batch that shares no key with the
// first, so that the totals add up.
Json Keys(int count, const std::string& prefix = "k") {
  Json data = Json::object();
  for (int i = 0; i < count; ++i) data[prefix + std::to_string(i)] = "v" + std::to_string(i);
  return data;
}

class PlayerDataTest : public CloudTest {
 protected:
  // Chosen to fit batches of 18: two batches stay under 40 keys and a third goes over, and 20
  // statistics leave room for two more after a first batch.
  void Configure(CloudServerSettings& s) override {
    s.limits.maxUserDataKeys = 40;
    s.limits.maxValueBytes = 1000;
    s.limits.maxStatistics = 20;
  }
};

TEST_F(PlayerDataTest, TitleDataIsSeededAndReadByKeys) {
  const Player p = Guest("device-1");
  // Without "keys" the whole title data comes back; with it only those that exist, so "missing" is
  // absent below.
  const Json all = Call(p, P::kGetTitleData).Data()["data"];
  EXPECT_EQ(all["cash"], "500");
  EXPECT_EQ(all["cur_ver"], "1.32");
  const Json some = Call(p, P::kGetTitleData, {{"keys", {"gold", "missing"}}}).Data()["data"];
  EXPECT_EQ(some, (Json{{"gold", "20"}}));
  // Title data is the same for everyone, but reading it still needs a session.
  EXPECT_EQ(Post(P::kGetTitleData, Json::object()).Code(), 1401);
}

TEST_F(PlayerDataTest, OperatorReloadReplacesTitleDataUnderARunningServer) {
  const Player p = Guest("device-1");
  auto store = OperatorStore();
  const auto outcome = OperatorCommands::ReloadTitleData(*store, (SourceDir() / "tests/services/cloud/data/title_data_reloaded.json").string());
  ASSERT_TRUE(outcome.ok) << outcome.message;
  // The reload replaces the whole set instead of merging: "gold", seeded before, is gone. The
  // running server serves the new values without a restart.
  EXPECT_EQ(Call(p, P::kGetTitleData).Data()["data"], (Json{{"cash", "750"}, {"cur_ver", "1.33"}}));

  TempFolder other;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the reload opens it.
  std::ofstream(other.File("bad.json")) << R"({"cash": 750})";
  EXPECT_FALSE(OperatorCommands::ReloadTitleData(*store, other.File("bad.json")).ok) << "values must be texts";
  EXPECT_FALSE(OperatorCommands::ReloadTitleData(*store, other.File("missing.json")).ok);
  EXPECT_EQ(Call(p, P::kGetTitleData).Data()["data"]["cash"], "750") << "a refused file changes nothing";
}

TEST_F(PlayerDataTest, UserDataUpdatesReadsAndRemovals) {
  const Player p = Guest("device-1");
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", Keys(18)}}).Code(), 0) << "the game's batch of 18";
  EXPECT_EQ(Call(p, P::kGetUserData).Data()["data"], Keys(18));
  EXPECT_EQ(Call(p, P::kGetUserData, {{"keys", {"k3", "zz"}}}).Data()["data"], (Json{{"k3", "v3"}}));
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", {{"k3", "changed"}}}, {"keysToRemove", {"k4", "k5"}}}).Code(), 0);
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"keysToRemove", {"k6"}}}).Code(), 0) << "removal only";
  const Json data = Call(p, P::kGetUserData).Data()["data"];
  // 18 keys less k4, k5 and k6 leaves 15; changing k3 adds none.
  EXPECT_EQ(data.size(), 15u);
  EXPECT_EQ(data["k3"], "changed");
  EXPECT_FALSE(data.contains("k4") || data.contains("k6"));
}

TEST_F(PlayerDataTest, UpdatesOverTheLimitsAreRefusedWhole) {
  const Player p = Guest("device-1");
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", {{"keep", "1"}}}}).Code(), 0);
  struct Case {
    const char* what;
    Json body;
    int code;
    const char* field;
  };
  // Each case also names the entry expected in the error details: the single value at fault, such
  // as "data.big", or the whole field when a key or the count is the problem. A key both set and
  // removed in one request is refused, since its outcome would depend on the order.
  const Case cases[] = {
      {"19 keys", {{"data", Keys(19)}}, 1413, "data"},
      {"value too large", {{"data", {{"big", std::string(1001, 'x')}}}}, 1413, "data.big"},
      {"key too long", {{"data", {{std::string(129, 'k'), "v"}}}}, 1413, "data"},
      {"empty key", {{"data", {{"", "v"}}}}, 1422, "data"},
      {"set and removed", {{"data", {{"a", "1"}}}, {"keysToRemove", {"a"}}}, 1422, "keysToRemove"},
      {"number value", {{"data", {{"a", 5}}}}, 1400, "data.a"},
  };
  for (const auto& c : cases) {
    const Reply reply = Call(p, P::kUpdateUserData, c.body);
    EXPECT_EQ(reply.Code(), c.code) << c.what << ": " << reply.body.dump();
    EXPECT_TRUE(reply.Error()["details"].contains(c.field)) << c.what << ": " << reply.body.dump();
  }
  // Removals are bounded as well: 19 in one request are too many, even if the keys do not exist.
  Json removals = Json::array();
  for (int i = 0; i < 19; ++i) removals.push_back("k" + std::to_string(i));
  EXPECT_EQ(Call(p, P::kUpdateUserData, {{"keysToRemove", removals}}).Code(), 1413);
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", Keys(18, "a")}}).Code(), 0);
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", Keys(18, "b")}}).Code(), 0);
  // The player holds 1 + 18 + 18 = 37 keys, and 18 more would make 55. The update is refused as a
  // whole, so the count stays at 37 instead of being filled up to 40.
  const Reply full = Call(p, P::kUpdateUserData, {{"data", Keys(18, "c")}});
  EXPECT_EQ(full.Code(), 1420) << "a player keeps at most 40 keys";
  EXPECT_EQ(Call(p, P::kGetUserData).Data()["data"].size(), 37u) << "the refused update left nothing behind";
}

TEST_F(PlayerDataTest, StatisticsOfOnePlayerAreBounded) {
  const Player p = Guest("device-1");
  Json first = Json::object();
  for (int i = 0; i < 18; ++i) first["s" + std::to_string(i)] = i;
  ASSERT_EQ(Call(p, P::kUpdatePlayerStatistics, {{"statistics", first}}).Code(), 0);
  // s0 exists already, so only t1, t2 and t3 count as new: 18 + 3 = 21, one over the bound of 20.
  // The change to s0 is dropped along with them and it keeps its 0.
  const Reply over = Call(p, P::kUpdatePlayerStatistics, {{"statistics", {{"s0", 100}, {"t1", 1}, {"t2", 2}, {"t3", 3}}}});
  EXPECT_EQ(over.Code(), 1420) << over.body.dump();
  EXPECT_TRUE(over.Error()["details"].contains("statistics"));
  const Json kept = Call(p, P::kGetPlayerStatistics).Data()["statistics"];
  EXPECT_EQ(kept.size(), 18u);
  EXPECT_EQ(kept["s0"], 0) << "the refused update left nothing behind";
  ASSERT_EQ(Call(p, P::kUpdatePlayerStatistics, {{"statistics", {{"t1", 1}, {"t2", 2}}}}).Code(), 0) << "up to the bound";
  EXPECT_EQ(Call(p, P::kUpdatePlayerStatistics, {{"statistics", {{"s0", 7}, {"t2", 9}}}}).Code(), 0)
      << "a full player still updates what it has";
  // The backend's own score boards are not held back by it.
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", {{"tot_xp", "10"}, {"country_code", "de"}}}}).Code(), 0);
  // The player is at the bound of 20 by now, yet "ps" and "ps_de" are still added. Both take the
  // 10 from tot_xp, and the second is named after the country code.
  EXPECT_EQ(FunctionResult(p, "refreshPlayerStats")["updated"], true);
  EXPECT_EQ(Call(p, P::kGetPlayerStatistics, {{"names", {"ps", "ps_de", "s0"}}}).Data()["statistics"],
            (Json{{"ps", 10}, {"ps_de", 10}, {"s0", 7}}));
}

TEST_F(PlayerDataTest, ReadOnlyDataIsWrittenOnlyThroughTheAllowedKeys) {
  const Player p = Guest("device-1");
  // A key that is not set gives an empty object, not an error.
  EXPECT_EQ(Call(p, P::kGetUserReadOnlyData, {{"keys", {"fp"}}}).Data()["data"], Json::object());
  for (const char* key : {"version", "last_region", "hw_analytics"}) {
    const Json result = FunctionResult(p, "setReadOnlyData", {{"Key", key}, {"Data", std::string("value of ") + key}});
    EXPECT_EQ(result["Key"], key);
  }
  // Writes "version" a second time, so the new text replaces the old one and three entries remain,
  // not four.
  const Reply logged = Function(p, "setReadOnlyData", {{"Key", "version"}, {"Data", "network: 1.32 app: 1.32.0"}});
  EXPECT_EQ(logged.Data()["logs"][0]["data"]["Key"], "version");
  const Json data = Call(p, P::kGetUserReadOnlyData).Data()["data"];
  EXPECT_EQ(data["version"], "network: 1.32 app: 1.32.0");
  EXPECT_EQ(data.size(), 3u);

  // Three refusals with different causes: a key that players may not write, a value that is too
  // large, and a missing "Data".
  EXPECT_EQ(Function(p, "setReadOnlyData", {{"Key", "fp"}, {"Data", "1"}}).Code(), 1403) << "the ads flag is the backend's";
  EXPECT_EQ(Function(p, "setReadOnlyData", {{"Key", "hw_analytics"}, {"Data", std::string(8193, 'x')}}).Code(), 1413);
  EXPECT_EQ(Function(p, "setReadOnlyData", {{"Key", "version"}}).Code(), 1400);
  // User data of the same name is a different store.
  ASSERT_EQ(Call(p, P::kUpdateUserData, {{"data", {{"fp", "1"}}}}).Code(), 0);
  EXPECT_FALSE(Call(p, P::kGetUserReadOnlyData).Data()["data"].contains("fp"));
}

TEST_F(PlayerDataTest, EveryReadAndWriteIsTheCallersOwn) {
  const Player a = Guest("device-a");
  const Player b = Guest("device-b");
  ASSERT_EQ(Call(a, P::kUpdateUserData, {{"data", {{"secret", "a's"}, {"lvl", "7"}}}}).Code(), 0);
  // Naming another player in the body does not reach that player's data.
  EXPECT_EQ(Call(b, P::kGetUserData, {{"playerId", a.id}}).Data()["data"], Json::object());
  // The update succeeds, but it is written to b, the owner of the session; "playerId" in the body
  // has no say in whose data it is.
  ASSERT_EQ(Call(b, P::kUpdateUserData, {{"playerId", a.id}, {"data", {{"secret", "b's"}}}}).Code(), 0);
  EXPECT_EQ(Call(a, P::kGetUserData).Data()["data"]["secret"], "a's");
  // The player card shows only the public keys.
  const Json stats = FunctionResult(b, "getUserStats", {{"userID", a.id}})["Data"];
  // "secret" was stored by the same player but does not appear, while "lvl" comes wrapped in an
  // object under "Value".
  EXPECT_EQ(stats, (Json{{"lvl", {{"Value", "7"}}}}));
  EXPECT_EQ(Function(b, "getUserStats", {{"userID", "NOBODY"}}).Code(), 1001);
}

TEST_F(PlayerDataTest, AccountInfoAndDisplayNames) {
  const Player a = Guest("device-a");
  const Player b = Guest("device-b");
  Json info = Call(a, P::kGetAccountInfo).Data();
  EXPECT_EQ(info["playerId"], a.id);
  EXPECT_EQ(info["displayName"], "") << "a guest starts without a name";

  // The spaces around the name are removed before it is stored, as the answer and the later read
  // both show.
  const Reply named = Call(a, P::kUpdateUserTitleDisplayName, {{"displayName", " Survivor1a2b3c4 "}});
  ASSERT_EQ(named.Code(), 0);
  EXPECT_EQ(named.Data()["displayName"], "Survivor1a2b3c4");
  EXPECT_EQ(Call(a, P::kGetAccountInfo).Data()["displayName"], "Survivor1a2b3c4");
  // The check for a taken name must not count the player's own row, or saving an unchanged name
  // would fail.
  EXPECT_EQ(Call(a, P::kUpdateUserTitleDisplayName, {{"displayName", "Survivor1a2b3c4"}}).Code(), 0) << "own name again";
  // Case does not tell names apart, so the capitals clash with a's name and give 1009. Names that
  // break the rules give 1007: one of two letters, one with a colour tag, one with a tab. Letters
  // outside ASCII are allowed.
  const struct {
    const char* name;
    int code;
  } cases[] = {{"SURVIVOR1A2B3C4", 1009}, {"Bo", 1007}, {"[ff0000]Red", 1007}, {"Tab\there", 1007}, {"Zoë", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Call(b, P::kUpdateUserTitleDisplayName, {{"displayName", c.name}}).Code(), c.code) << c.name;
}

TEST_F(PlayerDataTest, ServiceTicketsAreBoundToOneServiceAndEndWithTheSession) {
  const Player a = Guest("device-a", "Anna");
  const Player b = Guest("device-b", "Boris");
  ASSERT_EQ(Call(a, P::kAddFriend, {{"friendPlayerId", b.id}}).Code(), 0);

  const Reply rooms = Call(a, P::kGetServiceTicket, {{"service", "rooms"}});
  ASSERT_EQ(rooms.Code(), 0);
  const std::string roomsTicket = rooms.Data()["ticket"].get<std::string>();
  // The ticket is verified with the shared secret and the clock alone, without a request to the
  // server, so its claims must carry all that the other service needs.
  const auto claims = ServiceTicket::Verify(roomsTicket, settings_.ticketSecret, clock_, ServiceTicket::kRooms);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, a.id);
  EXPECT_EQ(claims->displayName, "Anna");
  EXPECT_EQ(claims->app, settings_.titleId);
  EXPECT_EQ(claims->expiresAt, rooms.Data()["expiresAt"].get<std::int64_t>());
  EXPECT_LE(claims->expiresAt - clock_, 3600) << "tickets are short-lived";
  // a does have a friend by now, yet the rooms ticket leaves the list empty; only the chat ticket
  // carries it.
  EXPECT_TRUE(claims->friends.empty());
  EXPECT_FALSE(ServiceTicket::Verify(roomsTicket, settings_.ticketSecret, clock_, ServiceTicket::kChat))
      << "a room ticket does not open the chat";

  const Reply chat = Call(a, P::kGetServiceTicket, {{"service", "chat"}});
  const auto chatClaims =
      ServiceTicket::Verify(chat.Data()["ticket"].get<std::string>(), settings_.ticketSecret, clock_, ServiceTicket::kChat);
  ASSERT_TRUE(chatClaims);
  EXPECT_EQ(chatClaims->friends, std::vector<std::string>{b.id}) << "the chat learns the friends from the backend";

  // No service, an unknown one and one of the wrong type: none yields a ticket.
  for (const Json& body : {Json::object(), Json{{"service", "cloud"}}, Json{{"service", 3}}})
    EXPECT_NE(Call(a, P::kGetServiceTicket, body).Code(), 0) << body.dump();

  // After a logout no new ticket is issued, so open connections end when theirs runs out.
  ASSERT_EQ(Call(a, P::kLogout).Code(), 0);
  EXPECT_EQ(Call(a, P::kGetServiceTicket, {{"service", "rooms"}}).Code(), 1401);
}

TEST_F(CloudTest, NamesStoredUnderAnEarlierLookAlikeRuleAreJudgedByTheCurrentOne) {
  const std::string tom = Guest("device-tom").id;
  // The server is stopped while the row is rewritten, and started again only after the store
  // opened below has gone out of scope.
  StopServer();
  {
    // As an earlier server stored them: lower case only.
    auto store = OperatorStore();
    // The result is compared with Committed because the test means nothing if the old row was not
    // written.
    ASSERT_EQ(store->Run(CloudStore::Access::Write,
                         [&](CloudStoreTransaction& tx) {
                           tx.SetDisplayName(tom, "Tom1", "tom1");
                           return true;
                         }),
              StoreStatus::Committed);
  }
  StartServer();
  // Makes sure that the digit 1 and the letter l count as the same under the current rule;
  // otherwise the refusal below would not be expected at all.
  ASSERT_EQ(AccountRules::NameKey("Tom1"), AccountRules::NameKey("Toml"));
  const Player other = Guest("device-other", "");
  EXPECT_EQ(Call(other, P::kUpdateUserTitleDisplayName, {{"displayName", "Toml"}}).Code(), 1009);
}

}  // namespace
}  // namespace services::test
