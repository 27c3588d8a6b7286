/*
 * Runs the named server functions a logged-in player may call: stored data, score, friends, player
 * lookups, leaderboards and analytics events. Execute reads the request, finds the function in the
 * kFunctions table and runs it inside one player transaction with the access the table names. The
 * function gets a FunctionCall, reads its own parameters from it, works on the store through the
 * transaction and returns a Result or an error. Friend functions go through WithOtherPlayer, which
 * hands them a two-sided link between the caller and an existing other player. A friendship is
 * built in steps by both players: request, acceptance, then the sender's addFriend.
 */
#include "services/cloud/server/ServerFunctions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

#include "engine/Log.h"
#include "services/cloud/server/AccountRules.h"
#include "services/cloud/server/CloudService.h"
#include "services/cloud/server/PlayerDataOperations.h"
#include "services/cloud/server/SocialLink.h"

namespace services {
namespace {

using Json = nlohmann::json;
using Access = CloudStore::Access;

// One run of a function: the caller, its parameter object and the log lines it returns.
struct FunctionCall {
  // The references belong to Execute's frame and to the running transaction, so a FunctionCall
  // must not be kept after the function returns.
  RequestContext& context;
  CloudStoreTransaction& tx;
  const Caller& caller;
  // Reads the function's own parameter object, separate from the context's reader of the whole
  // request, so problems recorded here do not show in c.Reader().Ok().
  RequestReader parameter;
  Json logs = Json::array();

  void Log(const char* level, std::string message, Json data = Json::object()) {
    logs.push_back({{"level", level}, {"message", std::move(message)}, {"data", std::move(data)}});
  }
  const CloudLimits& Limits() const { return context.Settings().limits; }
  std::int64_t Now() const { return context.Now(); }
};

using Function = OperationReply (*)(FunctionCall&);

// Puts the value under "result". Execute places this object under "functionResult", so a client
// finds the value at functionResult.result.
OperationReply Result(Json result) { return OperationReply::Ok({{"result", std::move(result)}}); }

// Formats Unix seconds as UTC: 86400 gives "1970-01-02T00:00:00Z". gmtime_r fills the caller's own
// struct, so concurrent requests do not share a buffer.
std::string IsoTime(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Social entries name the other player by id; the names in them come from the store.
std::string ShownName(const AccountRecord& account) {
  return account.displayName.empty() ? account.playerId : account.displayName;
}

// An absent entry has no prefix, so callers need not test for one first.
bool StartsWith(const std::optional<std::string>& value, std::string_view prefix) {
  return value && value->starts_with(prefix);
}

// A request entry holds "sent_" plus a name on the sender's side and "rec_" plus a name on the
// receiver's. Once answered, the sender's entry becomes "acc" or "rej" and the receiver's is
// removed.
constexpr auto kRequest = SocialLink::Entry::Request;
// Read-only data (written by the backend only): when the score statistic was last refreshed.
constexpr std::string_view kScoreCheckedKey = "ps_checked_at";
// A friendship entry is "fr" while its owner counts the other as a friend, and "rm" after the
// other player has removed them. Each side has its own entry, so one may exist without the other.
constexpr auto kFriendship = SocialLink::Entry::Friendship;

// Runs a friend function against the other player it names in `field`, who must exist and be
// someone other than the caller.
template <class Work>
OperationReply WithOtherPlayer(FunctionCall& f, const char* field, Work work) {
  const auto id = f.parameter.Text(field, f.Limits().maxIdBytes);
  // This must come before *id is read: the optional is empty when the field was missing or
  // refused.
  if (!f.parameter.Ok()) return OperationReply::Fail(f.parameter.Error());
  if (*id == f.caller.playerId)
    return OperationReply::Fail(CloudError::Make(CloudErrorCode::InvalidParams, "That is the caller's own id",
                                                 {{field, {"must name another player"}}}));
  const auto other = f.tx.FindAccount(*id);
  if (!other) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No such player");
  // The link is seen from the caller: Mine is the caller's entry about the other player, Theirs
  // the other player's entry about the caller.
  SocialLink link(f.tx, f.caller.playerId, other->playerId);
  return work(link, *other);
}

bool HasReceivedRequest(const SocialLink& link) { return StartsWith(link.Mine(kRequest), "rec_"); }

// Ends the request the other player sent the caller; their side's entry shows the answer.
void AnswerRequest(SocialLink& link, const std::string& answer) {
  link.RemoveMine(kRequest);
  // The answer is written only over a request that still stands as sent. If the sender has
  // withdrawn theirs meanwhile, no new entry appears on their side.
  if (StartsWith(link.Theirs(kRequest), "sent_")) link.SetTheirs(kRequest, answer);
}

// Wraps each text in an object, so {"lvl": "7"} becomes {"lvl": {"Value": "7"}}.
Json ValueMap(const CloudStringMap& data) {
  Json out = Json::object();
  for (const auto& [key, value] : data) out[key] = {{"Value", value}};
  return out;
}

OperationReply SetReadOnlyData(FunctionCall& f) {
  const auto key = f.parameter.Text("Key", f.Limits().maxKeyBytes);
  const auto data = f.parameter.Text("Data", f.Limits().maxReadOnlyValueBytes);
  if (!f.parameter.Ok()) return OperationReply::Fail(f.parameter.Error());
  // Players may write only the read-only keys the settings list. ps_checked_at must stay off that
  // list, because BoundedScore measures the earning time from it.
  const auto& allowed = f.context.Settings().clientWritableReadOnlyKeys;
  if (std::find(allowed.begin(), allowed.end(), *key) == allowed.end())
    return OperationReply::Fail(CloudError::Make(CloudErrorCode::AccessDenied,
                                                 "This read-only key is written by the backend only",
                                                 {{"Key", {"\"" + *key + "\" may not be set by a player"}}}));
  f.tx.SetPlayerData(f.caller.playerId, DataScope::ReadOnly, {{*key, *data}}, f.Now());
  f.Log("Info", "Read-only data stored", {{"Key", *key}});
  return Result({{"Key", *key}});
}

OperationReply GetTime(FunctionCall& f) {
  f.Log("Info", "Server time", {{"time", IsoTime(f.Now())}});
  // Both forms show the same moment, since Now() returns the one time held by the request.
  return Result({{"time", IsoTime(f.Now())}, {"unix", f.Now()}});
}

// An ended time of 0 marks a ban that is still active; its "Ended" is then null instead of a date
// in 1970.
OperationReply GetUserBans(FunctionCall& f) {
  Json bans = Json::array();
  for (const auto& ban : f.tx.ListBans(f.caller.playerId))
    bans.push_back({{"BanId", std::to_string(ban.banId)},
                    {"Reason", ban.reason},
                    {"Created", IsoTime(ban.created)},
                    {"Active", ban.ended == 0},
                    {"Ended", ban.ended == 0 ? Json() : Json(IsoTime(ban.ended))}});
  f.Log("Info", "Bans listed", {{"count", bans.size()}});
  return Result({{"BanData", bans}});
}

// The experience comes from the player's own data, which an edited client can write at will:
// the score follows it only as fast as play can earn it since the score was last refreshed.
std::int64_t BoundedScore(FunctionCall& f, std::int64_t reported) {
  const std::int64_t perHour = f.Limits().maxScorePerHour;
  const std::string& id = f.caller.playerId;
  // The time of the last refresh is read before it is overwritten below. In the other order the
  // elapsed time would come out as 0 and the score could not grow.
  const auto stored = f.tx.GetPlayerData(id, DataScope::ReadOnly, {std::string(kScoreCheckedKey)});
  std::int64_t since = 0;
  if (const auto it = stored.find(std::string(kScoreCheckedKey)); it != stored.end()) {
    const std::string& text = it->second;
    std::from_chars(text.data(), text.data() + text.size(), since);
  } else if (const auto account = f.tx.FindAccount(id)) {
    // On the first refresh no time is stored yet, so the earning time counts from the creation of
    // the account.
    since = account->created;
  }
  // The time moves forward at each call, whether or not the score is capped, so the same hours
  // cannot be counted twice. It is also kept current while the cap is switched off.
  f.tx.SetPlayerData(id, DataScope::ReadOnly, {{std::string(kScoreCheckedKey), std::to_string(f.Now())}}, f.Now());
  // A limit of 0 or less switches the cap off.
  if (perHour <= 0) return reported;
  std::int64_t previous = 0;
  for (const auto& [name, value] : f.tx.GetStatistics(id, {"ps"})) previous = value;
  // A stored time later than now counts as no time passed, so the cap cannot fall below the
  // previous score.
  const long double elapsed = static_cast<long double>(std::max<std::int64_t>(0, f.Now() - since));
  // With a previous score of 1000, 1800 seconds passed and 600 allowed per hour, the cap is 1000 +
  // 1800 * 600 / 3600 = 1300. A reported 5000 then gives 1300, a reported 1200 stays 1200.
  // Floating point keeps the product from overflowing 64 bits.
  const long double cap = static_cast<long double>(previous) + elapsed * static_cast<long double>(perHour) / 3600.0L;
  // Only growth is bounded: a reported score below the previous one is taken as it is.
  if (cap >= static_cast<long double>(reported)) return reported;
  f.Log("Warning", "Experience grew faster than play allows; the score follows it over time",
        {{"reported", reported}, {"previous", previous}});
  // The cast cannot overflow, as the cap is below the reported score here and that fits 64 bits.
  return std::max(previous, static_cast<std::int64_t>(cap));
}

// Copies the player's experience into the "ps" statistic and, when a usable country code is
// stored, into a country board such as "ps_us". Without a tot_xp entry the score counts as 0.
OperationReply RefreshPlayerStats(FunctionCall& f) {
  const auto data = f.tx.GetPlayerData(f.caller.playerId, DataScope::User, {"tot_xp", "country_code"});
  std::int64_t score = 0;
  if (const auto it = data.find("tot_xp"); it != data.end()) {
    std::uint64_t xp = 0;
    const std::string& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), xp);
    // Tested first because an overflow is also an error code and would otherwise be taken for text
    // that is not a number. Too many digits mean the highest score, which BoundedScore then caps
    // where a limit is set.
    if (ec == std::errc::result_out_of_range) {
      // The highest signed value, since statistics are signed while xp is read as unsigned.
      xp = static_cast<std::uint64_t>(INT64_MAX);
    } else if (ec != std::errc() || end != text.data() + text.size()) {
      // Text such as "12abc", "-5" or an empty one ends here. The reply is a success with updated
      // false, and neither the statistic nor the refresh time is touched, so the earning time
      // keeps running.
      f.Log("Warning", "tot_xp is not a number; the score is left as it was");
      return Result({{"updated", false}});
    }
    score = static_cast<std::int64_t>(std::min<std::uint64_t>(xp, static_cast<std::uint64_t>(INT64_MAX)));
  }
  std::string country;
  if (const auto it = data.find("country_code"); it != data.end()) {
    // Spaces are dropped and capitals lowered, so "U S" and "US" both give "us". What is not two
    // letters a to z after that, such as "USA", counts as no country.
    for (const char ch : it->second)
      if (ch != ' ') country.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
    if (country.size() != 2 || !std::all_of(country.begin(), country.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }))
      country.clear();
  }
  // Must run before "ps" is written below, because it reads the stored "ps" as the previous score.
  score = BoundedScore(f, score);
  f.tx.SetStatistic(f.caller.playerId, "ps", score, f.Now());
  // With no country the board name stays empty. No name starting with "ps_" equals it, so the loop
  // below then removes each country board it is given.
  const std::string countryBoard = country.empty() ? std::string() : "ps_" + country;
  // A player is on one country board only: the one of the country stored now.
  for (const auto& [name, value] : f.tx.GetStatistics(f.caller.playerId, {}))
    if (name.starts_with("ps_") && name != countryBoard) f.tx.RemoveStatistic(f.caller.playerId, name);
  // Set after the cleanup, with the same bounded score as "ps", so both boards agree.
  if (!countryBoard.empty()) f.tx.SetStatistic(f.caller.playerId, countryBoard, score, f.Now());
  f.Log("Info", "Score statistic refreshed", {{"ps", score}, {"country", country}});
  return Result({{"updated", true}, {"ps", score}, {"country", country}});
}

// Works on the caller's account only. The id in the request is a cross-check: it may be left out
// or null, but another id or a value that is not a text is refused before anything is deleted.
OperationReply DeleteMasterPlayerAccount(FunctionCall& f) {
  const Json named = f.parameter.Value("dravekId");
  if (!named.is_null() && (!named.is_string() || named.get<std::string>() != f.caller.playerId))
    return OperationReply::Fail(CloudError::Make(CloudErrorCode::AccessDenied,
                                                 "Only the caller's own account can be deleted",
                                                 {{"dravekId", {"must be the caller's own id"}}}));
  // Sessions and remembered logins go with the account.
  f.tx.DeleteAccount(f.caller.playerId);
  engine::Log::Info("Cloud: account " + f.caller.playerId + " deleted at its owner's request");
  // The id comes from the caller's own record in memory, which does not depend on the deleted
  // account.
  return Result({{"deleted", f.caller.playerId}});
}

OperationReply GetSocialData(FunctionCall& f) {
  return Result({{"Data", ValueMap(f.tx.GetSocialData(f.caller.playerId))}});
}

// Opens a request by writing one entry on each side. All the checks come before the first write.
OperationReply SendFriendRequest(FunctionCall& f) {
  return WithOtherPlayer(f, "playerID", [&](SocialLink& link, const AccountRecord& target) {
    // Any request entry blocks a new one, in either direction. That includes an "acc" or "rej" the
    // sender has not yet cleared with removeFriendRequest.
    if (link.Mine(kRequest) || link.Theirs(kRequest))
      return OperationReply::Fail(CloudErrorCode::InvalidState, "A friend request between these players is open already");
    if (link.Mine(kFriendship) == "fr")
      return OperationReply::Fail(CloudErrorCode::InvalidState, "These players are friends already");
    // Sending adds an entry to both players, so both counts are checked. With a limit of 50, a
    // player who has 49 entries can take one more and a player with 50 cannot.
    const auto limit = f.Limits().maxPendingRequests;
    if (link.CountMine(kRequest) >= limit)
      return OperationReply::Fail(CloudErrorCode::LimitExceeded, "The caller has too many open friend requests");
    if (link.CountTheirs(kRequest) >= limit)
      return OperationReply::Fail(CloudErrorCode::LimitExceeded, "That player has too many open friend requests");
    const auto self = f.tx.FindAccount(f.caller.playerId);
    // Each side stores the other player's name: when Ann asks Bob, Ann's entry reads "sent_Bob"
    // and Bob's "rec_Ann". Other functions look only at the prefix, so the name is for display.
    link.SetMine(kRequest, "sent_" + ShownName(target));
    link.SetTheirs(kRequest, "rec_" + (self ? ShownName(*self) : f.caller.playerId));
    f.Log("Info", "Friend request sent", {{"playerID", link.Them()}});
    return Result({{"sent", true}});
  });
}

// Gives the accepting player their friendship entry and marks the sender's request "acc". The
// sender gets no "fr" here; their own addFriend call writes it, with "acc" as the proof of
// consent.
OperationReply AcceptFriendRequest(FunctionCall& f) {
  return WithOtherPlayer(f, "playerID", [&](SocialLink& link, const AccountRecord&) {
    if (!HasReceivedRequest(link))
      return OperationReply::Fail(CloudErrorCode::InvalidState, "That player has sent no friend request");
    // Checked before the request is answered, so a full list leaves the request open to be
    // accepted later.
    if (f.tx.CountFriends(f.caller.playerId) >= f.Limits().maxFriends)
      return OperationReply::Fail(CloudErrorCode::LimitExceeded, "The caller's friend list is full");
    AnswerRequest(link, "acc");
    link.SetMine(kFriendship, "fr");
    f.Log("Info", "Friend request accepted", {{"playerID", link.Them()}});
    return Result({{"accepted", true}});
  });
}

// Writes "rej" over the sender's request and drops the caller's entry, without touching friendship
// entries.
OperationReply RejectFriendRequest(FunctionCall& f) {
  return WithOtherPlayer(f, "playerID", [&](SocialLink& link, const AccountRecord&) {
    if (!HasReceivedRequest(link))
      return OperationReply::Fail(CloudErrorCode::InvalidState, "That player has sent no friend request");
    AnswerRequest(link, "rej");
    f.Log("Info", "Friend request rejected", {{"playerID", link.Them()}});
    return Result({{"rejected", true}});
  });
}

// What this means depends on the caller's entry: it withdraws a request they sent, refuses one
// they received, or clears an answer they have seen. With no entry it succeeds with removed false,
// so a repeated call does no harm.
OperationReply RemoveFriendRequest(FunctionCall& f) {
  return WithOtherPlayer(f, "playerID", [&](SocialLink& link, const AccountRecord&) {
    // Kept in a local because the entry is removed before its prefix decides what happens to the
    // other side.
    const auto mine = link.Mine(kRequest);
    if (!mine) return Result({{"removed", false}});
    link.RemoveMine(kRequest);
    const auto theirs = link.Theirs(kRequest);
    // Withdrawing takes the request from the receiver too. The receiver's entry goes only if it is
    // a received request, so one that says something else is left alone.
    if (StartsWith(mine, "sent_") && StartsWith(theirs, "rec_")) link.RemoveTheirs(kRequest);
    // Dropping a received request counts as a rejection: the sender sees "rej" instead of a
    // request that stays open.
    if (StartsWith(mine, "rec_") && StartsWith(theirs, "sent_")) link.SetTheirs(kRequest, "rej");
    f.Log("Info", "Friend request removed", {{"playerID", link.Them()}});
    return Result({{"removed", true}});
  });
}

// Writes only the caller's side of the friendship. It is the last step for a sender whose request
// was accepted.
OperationReply AddFriend(FunctionCall& f) {
  return WithOtherPlayer(f, "addID", [&](SocialLink& link, const AccountRecord&) {
    // A friendship needs the other side's consent: their acceptance of our request, or their
    // own friendship entry for us.
    const bool accepted = link.Mine(kRequest) == "acc";
    // The comparison is exact: an absent entry or "rm" on the other side gives no consent.
    const bool mutual = link.Theirs(kFriendship) == "fr";
    // A caller who already has the entry gets a success again, so a client may repeat the call.
    const bool already = link.Mine(kFriendship) == "fr";
    if (!accepted && !mutual && !already)
      return OperationReply::Fail(CloudErrorCode::AccessDenied, "That player has not accepted a friendship");
    link.SetMine(kFriendship, "fr");
    f.Log("Info", "Friend added", {{"addID", link.Them()}});
    return Result({{"added", true}});
  });
}

// Deletes the caller's entry and turns the other side's into "rm", so that the other player can
// see the friendship was ended. If the other side has no entry, none is made.
OperationReply RemoveFriend(FunctionCall& f) {
  return WithOtherPlayer(f, "removeID", [&](SocialLink& link, const AccountRecord&) {
    link.RemoveMine(kFriendship);
    const auto theirs = link.Theirs(kFriendship);
    // An entry that already contains "rm" is not written again.
    if (theirs && theirs->find("rm") == std::string::npos) link.SetTheirs(kFriendship, "rm");
    f.Log("Info", "Friend removed", {{"removeID", link.Them()}});
    return Result({{"removed", true}});
  });
}

// Another player's data the player card shows; everything else of theirs stays private.
OperationReply GetUserStats(FunctionCall& f) {
  const auto id = f.parameter.Text("userID", f.Limits().maxIdBytes);
  if (!f.parameter.Ok()) return OperationReply::Fail(f.parameter.Error());
  if (!f.tx.FindAccount(*id)) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No such player");
  // This fixed list is what other players can read through this function; a key added here becomes
  // visible to every logged-in player who knows the id.
  const auto data = f.tx.GetPlayerData(*id, DataScope::User,
                                       {"lvl", "xp", "next_lvl_up", "country_code", "date_join", "total_stats"});
  return Result({{"Data", ValueMap(data)}});
}

// Returns the "ps" statistic as text, in the same "Value" shape as player data. A player without
// that statistic gives an empty "Data", not an error.
OperationReply GetScoreForPlayer(FunctionCall& f) {
  const auto id = f.parameter.Text("userID", f.Limits().maxIdBytes);
  if (!f.parameter.Ok()) return OperationReply::Fail(f.parameter.Error());
  if (!f.tx.FindAccount(*id)) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No such player");
  CloudStringMap data;
  for (const auto& [name, value] : f.tx.GetStatistics(*id, {"ps"})) data.emplace("player_score", std::to_string(value));
  return Result({{"Data", ValueMap(data)}});
}

// A player looked up by display name for the friend search; nothing of either player changes,
// so a search neither makes a friendship nor fills a list.
OperationReply FindPlayer(FunctionCall& f) {
  const auto name = f.parameter.Text("displayName", 256);
  if (!f.parameter.Ok()) return OperationReply::Fail(f.parameter.Error());
  const auto account = f.tx.FindAccountByDisplayName(AccountRules::NameKey(AccountRules::Trim(*name)));
  // Finding oneself gives the same answer as finding nobody, so the search never offers the caller
  // as a friend.
  if (!account || account->playerId == f.caller.playerId) return Result({{"found", false}});
  return Result({{"found", true}, {"playerId", account->playerId}, {"displayName", ShownName(*account)}});
}

// One analytics event of the game, logged at the backend within the account's event rate.
OperationReply LogEvent(FunctionCall& f) {
  // The message below spells this limit out as 20, so the two must be changed together.
  constexpr std::size_t kMaxParameters = 20;
  const auto name = f.parameter.Text("eventName", 128);
  const Json parameters = f.parameter.Value("parameters");
  // Reported through Problem, so a bad eventName and bad parameters come back in one answer.
  if (!parameters.is_null() && (!parameters.is_object() || parameters.size() > kMaxParameters))
    f.parameter.Problem(CloudErrorCode::InvalidParams, "parameters", "must be an object of at most 20 values");
  if (!f.parameter.Ok()) return OperationReply::Fail(f.parameter.Error());
  // Broken UTF-8 is replaced in the output; by default dump would throw on it. The result is kept
  // on one line, and its size is checked after writing, since that is the length that reaches the
  // log.
  const std::string text = parameters.is_null() ? "{}" : parameters.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > f.Limits().maxReadOnlyValueBytes)
    return OperationReply::Fail(CloudErrorCode::PayloadTooLarge, "The event's parameters are too large");
  const CloudThrottleSettings& t = f.context.Settings().throttle;
  // Take returns 0 when the event fits the rate. Past the rate the call still succeeds and answers
  // logged false, so a busy client sees no error.
  const bool logged =
      f.context.Service().Throttle().Take("event:" + f.caller.playerId, t.eventsPerAccount, t.eventWindowSeconds, f.Now()) == 0;
  if (logged) engine::Log::Info("Cloud event: " + *name + " by " + f.caller.playerId + " " + text);
  return Result({{"logged", logged}});
}

// Reads one page of a statistic and adds each listed player's level and country code.
OperationReply GetLeaderboardsWithPlayerData(FunctionCall& f) {
  RequestReader& p = f.parameter;
  const auto stat = p.Text("statName", f.Limits().maxKeyBytes);
  // A missing startPos means 0, while maxResults has no fallback and must be sent. The upper
  // bounds matter twice: the store takes the count as an int, and each entry costs one more read
  // below.
  const auto start = p.Integer("startPos", 0, INT32_MAX, 0);
  const auto count = p.Integer("maxResults", 1, f.Limits().maxLeaderboardResults);
  if (!p.Ok()) return OperationReply::Fail(p.Error());
  Json entries = PlayerDataOperations::EntriesJson(f.tx.LeaderboardPage(*stat, *start, static_cast<int>(*count)));
  for (auto& entry : entries) {
    const auto data = f.tx.GetPlayerData(entry["playerId"].get<std::string>(), DataScope::User, {"lvl", "country_code"});
    // The data goes in as plain texts, {"lvl": "7"}, without the "Value" wrapping of GetUserStats.
    entry["Data"] = data;
  }
  f.Log("Info", "Leaderboard read", {{"statName", *stat}, {"count", entries.size()}});
  return Result({{"Leaderboard", entries}});
}

// Ties the name a client sends to the function and to the access its transaction is opened with.
struct FunctionEntry {
  const char* name;
  Function function;
  Access access;
};

// Names are matched exactly, including case. A function that writes to the store must be listed
// with Access::Write, as Execute opens the transaction with what stands here. LogEvent is listed
// with Read because it uses only the throttle and the log.
constexpr FunctionEntry kFunctions[] = {
    {"setReadOnlyData", &SetReadOnlyData, Access::Write},
    {"GetTime", &GetTime, Access::Read},
    {"getUserBans", &GetUserBans, Access::Read},
    {"refreshPlayerStats", &RefreshPlayerStats, Access::Write},
    {"deleteMasterPlayerAccount", &DeleteMasterPlayerAccount, Access::Write},
    {"getSocialData", &GetSocialData, Access::Read},
    {"sendFriendRequest", &SendFriendRequest, Access::Write},
    {"acceptFriendRequest", &AcceptFriendRequest, Access::Write},
    {"rejectFriendRequest", &RejectFriendRequest, Access::Write},
    {"removeFriendRequest", &RemoveFriendRequest, Access::Write},
    {"addFriend", &AddFriend, Access::Write},
    {"removeFriend", &RemoveFriend, Access::Write},
    {"getUserStats", &GetUserStats, Access::Read},
    {"getScoreForPlayer", &GetScoreForPlayer, Access::Read},
    {"getLeaderboardsWithPlayerData", &GetLeaderboardsWithPlayerData, Access::Read},
    {"findPlayer", &FindPlayer, Access::Read},
    {"logEvent", &LogEvent, Access::Read},
};

}  // namespace

// Gives the names in table order, so a new table row shows up here without further work.
std::vector<std::string> ServerFunctions::Names() {
  std::vector<std::string> names;
  for (const auto& entry : kFunctions) names.emplace_back(entry.name);
  return names;
}

// Checks the request and finds the function before a transaction is opened, so a malformed call or
// an unknown name costs no store access.
OperationReply ServerFunctions::Execute(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto name = r.Text("functionName", 64);
  const Json parameter = r.Value("functionParameter");
  const bool generateEvent = r.Flag("generateEvent", false);
  if (!parameter.is_null() && !parameter.is_object())
    r.Problem(CloudErrorCode::MalformedRequest, "functionParameter", "must be an object");
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  const auto* entry = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                   [&](const FunctionEntry& e) { return *name == e.name; });
  if (entry == std::end(kFunctions))
    return OperationReply::Fail(CloudErrorCode::NotFound, "The backend has no server function of that name");

  // A function called without a parameter gets an empty object, so its reader reports missing
  // fields one by one. The object lives in this frame because the reader in the call below holds
  // only a reference to it.
  const Json arguments = parameter.is_null() ? Json::object() : parameter;
  // Started before AsPlayer, so the reported time includes opening the transaction and checking
  // the session. The steady clock is not moved by changes to the system time.
  const auto started = std::chrono::steady_clock::now();
  return c.AsPlayer(entry->access, [&](CloudStoreTransaction& tx, const Caller& caller) {
    FunctionCall call{c, tx, caller, RequestReader(arguments)};
    OperationReply reply = entry->function(call);
    // An error is passed on unchanged, which rolls the transaction back. The function's log lines
    // are not returned then, and no event is taken from the account's allowance.
    if (reply.error) return reply;
    // An event past the account's rate is not logged; the function's own work still stands.
    const CloudThrottleSettings& t = c.Settings().throttle;
    // The key is the one LogEvent uses, so both draw on one allowance per account. A logEvent call
    // sent with generateEvent can use up two of its events.
    if (generateEvent &&
        c.Service().Throttle().Take("event:" + caller.playerId, t.eventsPerAccount, t.eventWindowSeconds, c.Now()) == 0)
      engine::Log::Info("Cloud event: " + std::string(entry->name) + " by " + caller.playerId);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return OperationReply::Ok({{"functionName", entry->name},
                               {"functionResult", std::move(reply.data)},
                               {"logs", std::move(call.logs)},
                               {"executionTimeMs", elapsed.count()}});
  });
}

}  // namespace services
