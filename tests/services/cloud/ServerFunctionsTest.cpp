/*
 * Calls the backend's server functions as three guest players and checks both the reply code and
 * what each call leaves behind. Friend state is a pair of records, one in each player's social
 * data, keyed by the other player's id behind a req_ or friend_ prefix. Function serves the checks
 * on a reply's code, FunctionResult the checks on its result or after-effects, and Entry and
 * SocialData read the records back. Within a test the steps build on one another, so a call moved
 * or dropped changes what the later checks see.
 */
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

class ServerFunctionsTest : public CloudTest {
 protected:
  // Overriding SetUp replaces the base fixture's version, so it has to be called by hand, and
  // before the guests are made. The deletion test uses the id device-anna again to show that the
  // account is gone.
  void SetUp() override {
    CloudTest::SetUp();
    anna_ = Guest("device-anna", "Anna");
    ben_ = Guest("device-ben", "Ben");
    cara_ = Guest("device-cara", "Cara");
  }

  // An absent key gives a null Json, so comparing with Json() means "no such entry". The contains
  // check has to come first, because operator[] on a const Json must not be given a missing key.
  Json Entry(const Player& owner, const std::string& key) {
    const Json data = SocialData(owner);
    return data.contains(key) ? data[key]["Value"] : Json();
  }

  Player anna_, ben_, cara_;
};

TEST_F(ServerFunctionsTest, FriendshipRunsThroughBothSidesWithServerNames) {
  // The names in the parameters are the client's claim; the entries use the stored names.
  FunctionResult(anna_, "sendFriendRequest",
                 {{"playerID", ben_.id}, {"message", "hi"}, {"destDisplayName", "Admin"}, {"myDisplayName", "Admin"}});
  // The prefix gives the direction: the sender holds sent_ with the receiver's name, the receiver
  // holds rec_ with the sender's. "Admin" in either entry would mean the parameters had been
  // believed.
  EXPECT_EQ(Entry(anna_, "req_" + ben_.id), "sent_Ben");
  EXPECT_EQ(Entry(ben_, "req_" + anna_.id), "rec_Anna");

  FunctionResult(ben_, "acceptFriendRequest", {{"playerID", anna_.id}});
  // Accepting uses up Ben's request, gives him a friend_ entry and turns Anna's sent_ entry into
  // "acc". That mark is the consent her addFriend needs; without an entry for the other player the
  // call is refused with 1403, as the forgery cases show.
  EXPECT_EQ(Entry(ben_, "req_" + anna_.id), Json());
  EXPECT_EQ(Entry(ben_, "friend_" + anna_.id), "fr");
  EXPECT_EQ(Entry(anna_, "req_" + ben_.id), "acc");

  // Anna's client completes the friendship as the reconciliation does.
  FunctionResult(anna_, "addFriend", {{"addID", ben_.id}});
  FunctionResult(anna_, "removeFriendRequest", {{"playerID", ben_.id}});
  ASSERT_EQ(Call(anna_, P::kAddFriend, {{"friendPlayerId", ben_.id}}).Code(), 0);
  // Comparing the whole object also proves that the req_ entry is gone. The friends list read next
  // is kept apart from these entries and is filled by its own AddFriend call.
  EXPECT_EQ(SocialData(anna_), (Json{{"friend_" + ben_.id, {{"Value", "fr"}}}}));
  const Json friends = Call(anna_, P::kGetFriendsList).Data()["friends"];
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0], (Json{{"playerId", ben_.id}, {"displayName", "Ben"}}));
  // Ben's side, from his own "fr" entry.
  FunctionResult(ben_, "addFriend", {{"addID", anna_.id}});

  // Removal is one-sided at first: the caller's entry is deleted and the other player's becomes
  // "rm". That mark stays until Ben calls removeFriend himself, which empties his data.
  FunctionResult(anna_, "removeFriend", {{"removeID", ben_.id}});
  EXPECT_EQ(Entry(anna_, "friend_" + ben_.id), Json());
  EXPECT_EQ(Entry(ben_, "friend_" + anna_.id), "rm");
  FunctionResult(ben_, "removeFriend", {{"removeID", anna_.id}});
  EXPECT_EQ(SocialData(ben_), Json::object());
}

TEST_F(ServerFunctionsTest, RejectedAndCancelledRequestsCleanUp) {
  FunctionResult(anna_, "sendFriendRequest", {{"playerID", ben_.id}});
  FunctionResult(ben_, "rejectFriendRequest", {{"playerID", anna_.id}});
  // A rejection deletes the receiver's entry but leaves "rej" with the sender, who clears it with
  // removeFriendRequest. The same function withdraws a request that is still open, as with Cara
  // below.
  EXPECT_EQ(Entry(anna_, "req_" + ben_.id), "rej");
  EXPECT_EQ(SocialData(ben_), Json::object());
  FunctionResult(anna_, "removeFriendRequest", {{"playerID", ben_.id}});
  EXPECT_EQ(SocialData(anna_), Json::object());

  FunctionResult(anna_, "sendFriendRequest", {{"playerID", cara_.id}});
  FunctionResult(anna_, "removeFriendRequest", {{"playerID", cara_.id}});
  EXPECT_EQ(SocialData(anna_), Json::object());
  EXPECT_EQ(SocialData(cara_), Json::object()) << "a cancelled request leaves the receiver too";
}

TEST_F(ServerFunctionsTest, FriendStatesCannotBeForged) {
  struct Case {
    const char* what;
    std::string function;
    Json parameter;
    int code;
  };
  // This open request must exist before the table runs: it is what makes accepting one's own
  // request and sending it twice conflicts (1409) and not fresh actions.
  FunctionResult(anna_, "sendFriendRequest", {{"playerID", ben_.id}});
  const Case cases[] = {
      {"befriend without consent", "addFriend", {{"addID", cara_.id}}, 1403},
      {"accept a request never sent", "acceptFriendRequest", {{"playerID", cara_.id}}, 1409},
      {"accept one's own request", "acceptFriendRequest", {{"playerID", ben_.id}}, 1409},
      {"reject a request never sent", "rejectFriendRequest", {{"playerID", cara_.id}}, 1409},
      {"send the same request twice", "sendFriendRequest", {{"playerID", ben_.id}}, 1409},
      {"request to oneself", "sendFriendRequest", {{"playerID", anna_.id}}, 1422},
      {"request to nobody", "sendFriendRequest", {{"playerID", "NOBODY"}}, 1001},
      {"no player id", "sendFriendRequest", Json::object(), 1400},
  };
  // The cases share one server and run in order, so a refused call that still changed something
  // could disturb later cases or the entry checks after the loop.
  for (const auto& c : cases) EXPECT_EQ(Function(anna_, c.function, c.parameter).Code(), c.code) << c.what;
  // Ben answering in reverse does not make Anna's side "accepted" without his accept.
  EXPECT_EQ(Function(ben_, "sendFriendRequest", {{"playerID", anna_.id}}).Code(), 1409);
  EXPECT_EQ(Entry(anna_, "req_" + ben_.id), "sent_Ben");
  EXPECT_EQ(SocialData(cara_), Json::object());
}

TEST_F(ServerFunctionsTest, OpenRequestsAreBounded) {
  // Each round needs a new receiver, since a second request to the same player would be refused
  // with 1409 before the limit was reached.
  for (int i = 0; i < settings_.limits.maxPendingRequests; ++i) {
    const Player other = Guest("device-other-" + std::to_string(i));
    FunctionResult(anna_, "sendFriendRequest", {{"playerID", other.id}});
  }
  EXPECT_EQ(Function(anna_, "sendFriendRequest", {{"playerID", ben_.id}}).Code(), 1420);
  // Ben has no open request of his own, so this refusal comes from Anna's full count. Her entries
  // are all sent ones, which shows that they also use up the room for incoming requests.
  EXPECT_EQ(Function(ben_, "sendFriendRequest", {{"playerID", anna_.id}}).Code(), 1420) << "nor can others add to them";
}

TEST_F(ServerFunctionsTest, AccountDeletionTakesTheCallersAccountOnly) {
  // Leaves two traces of Anna with other players, a request entry at Ben and a place in Cara's
  // friends list, so that the cleanup can be checked in both stores.
  FunctionResult(anna_, "sendFriendRequest", {{"playerID", ben_.id}});
  ASSERT_EQ(Call(cara_, P::kAddFriend, {{"friendPlayerId", anna_.id}}).Code(), 0);
  // Naming someone else is refused and deletes no one.
  const Reply refused = Function(anna_, "deleteMasterPlayerAccount", {{"dravekId", ben_.id}});
  EXPECT_EQ(refused.Code(), 1403) << refused.body.dump();
  EXPECT_EQ(Call(anna_, P::kGetUserData).Code(), 0);
  EXPECT_EQ(Call(ben_, P::kGetUserData).Code(), 0);
  const Reply deleted = Function(anna_, "deleteMasterPlayerAccount", {{"dravekId", anna_.id}});
  ASSERT_EQ(deleted.Code(), 0) << deleted.body.dump();
  EXPECT_EQ(deleted.Data()["functionResult"]["result"]["deleted"], anna_.id);
  // The ticket Anna already holds stops working at once, while Ben's goes on.
  EXPECT_EQ(Call(anna_, P::kGetUserData).Code(), 1401);
  EXPECT_EQ(Call(ben_, P::kGetUserData).Code(), 0);
  // Nothing about the deleted player is left for others to trip over.
  EXPECT_EQ(SocialData(ben_), Json::object());
  EXPECT_EQ(Call(cara_, P::kGetFriendsList).Data()["friends"], Json::array());
  // The request does not ask for an account to be created, so 1001 means that no account is tied
  // to this device id any more.
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "device-anna"}}).Code(), 1001);
}

TEST_F(ServerFunctionsTest, TimeBansAndUnknownFunctions) {
  const Reply time = Function(anna_, "GetTime");
  ASSERT_EQ(time.Code(), 0);
  // The function reads the fixture's clock, so the time can be compared exactly and not within a
  // margin.
  EXPECT_EQ(time.Data()["functionResult"]["result"]["unix"], clock_.load());
  EXPECT_FALSE(time.Data()["logs"].empty());
  EXPECT_EQ(FunctionResult(anna_, "getUserBans")["BanData"], Json::array());
  EXPECT_EQ(Function(anna_, "grantGold", {{"amount", 1000}}).Code(), 1404);
  // The braces {1, 2} become a JSON array, and a function parameter has to be an object. The next
  // call has a valid parameter but no function name.
  EXPECT_EQ(Call(anna_, P::kExecuteFunction, {{"functionName", "GetTime"}, {"functionParameter", {1, 2}}}).Code(), 1400);
  EXPECT_EQ(Call(anna_, P::kExecuteFunction, {{"functionParameter", Json::object()}}).Code(), 1400);
}

TEST_F(ServerFunctionsTest, ScoreStatisticFollowsExperienceAndCountry) {
  // User data values are text. The refresh parses "1500" to a number and trims and lowercases "
  // DE" to "de", which then names the country board ps_de.
  ASSERT_EQ(Call(anna_, P::kUpdateUserData, {{"data", {{"tot_xp", "1500"}, {"country_code", " DE"}}}}).Code(), 0);
  const Json refreshed = FunctionResult(anna_, "refreshPlayerStats");
  EXPECT_EQ(refreshed["ps"], 1500);
  EXPECT_EQ(refreshed["country"], "de");
  Json stats = Call(anna_, P::kGetPlayerStatistics).Data()["statistics"];
  EXPECT_EQ(stats, (Json{{"ps", 1500}, {"ps_de", 1500}}));

  // This value is 2^64 - 1, above INT64_MAX, so the score stops at 9223372036854775807 instead of
  // wrapping to a negative number. Changing the country must also drop ps_de, which the
  // whole-object comparison checks.
  ASSERT_EQ(Call(anna_, P::kUpdateUserData, {{"data", {{"tot_xp", "18446744073709551615"}, {"country_code", "fr"}}}}).Code(), 0);
  FunctionResult(anna_, "refreshPlayerStats");
  stats = Call(anna_, P::kGetPlayerStatistics).Data()["statistics"];
  EXPECT_EQ(stats, (Json{{"ps", INT64_MAX}, {"ps_fr", INT64_MAX}})) << "one country board, a clamped score";

  // Experience that is not a number leaves the old score standing; it is not treated as zero.
  ASSERT_EQ(Call(anna_, P::kUpdateUserData, {{"data", {{"tot_xp", "lots"}}}}).Code(), 0);
  EXPECT_EQ(FunctionResult(anna_, "refreshPlayerStats")["updated"], false);
  EXPECT_EQ(Call(anna_, P::kGetPlayerStatistics, {{"names", {"ps"}}}).Data()["statistics"]["ps"], INT64_MAX);

  const Json score = FunctionResult(ben_, "getScoreForPlayer", {{"userID", anna_.id}});
  EXPECT_EQ(score["Data"]["player_score"]["Value"], std::to_string(INT64_MAX));
  // A player without a score gets an empty object, so a caller can tell "none" from a score of 0.
  EXPECT_EQ(FunctionResult(ben_, "getScoreForPlayer", {{"userID", cara_.id}})["Data"], Json::object());
  // The score is the backend's to compute.
  EXPECT_EQ(Call(anna_, P::kUpdatePlayerStatistics, {{"statistics", {{"ps", 1}}}}).Code(), 1403);
  // The ban covers the country boards too, even one the player has no entry on, while an ordinary
  // statistic such as kills is still the client's to write.
  EXPECT_EQ(Call(anna_, P::kUpdatePlayerStatistics, {{"statistics", {{"ps_us", 1}}}}).Code(), 1403);
  EXPECT_EQ(Call(anna_, P::kUpdatePlayerStatistics, {{"statistics", {{"kills", 12}}}}).Code(), 0);
}

}  // namespace
}  // namespace services::test
