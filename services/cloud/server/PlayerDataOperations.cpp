/*
 * Answers the players' data requests in two stages. Each operation first reads its fields through
 * the RequestReader, which gathers problems, and stops with the reader's error before any
 * transaction opens. Then AsPlayer checks the session and runs the rest in one transaction, with
 * the caller's id taken from that session and not from the body. A failing reply rolls the
 * transaction back, which lets the updates write first and test their limits afterwards.
 */
#include "services/cloud/server/PlayerDataOperations.h"

#include <algorithm>

#include "services/cloud/server/CloudService.h"

namespace services {
namespace {

using Json = nlohmann::json;
using Access = CloudStore::Access;

// Moves every text into the answer rather than copying it; a save is a few hundred keys.
Json DataAnswer(CloudStringMap data) {
  Json values = Json::object();
  auto& object = values.get_ref<Json::object_t&>();
  while (!data.empty()) {
    // Extracting the node gives a key that can be moved from, which an iterator's const key does
    // not allow. Adding at the end is cheap when the keys come out in ascending order.
    auto node = data.extract(data.begin());
    object.emplace_hint(object.end(), std::move(node.key()), std::move(node.mapped()));
  }
  // Without any keys the answer is still {"data": {}}, never null, because both levels start as
  // objects.
  Json answer = Json::object();
  answer["data"] = std::move(values);
  return answer;
}

// Keys count as well as values: the single entry "lvl" = "12" is 3 + 2 = 5 bytes. JSON quotes and
// escapes are not counted.
std::int64_t BytesOf(const CloudStringMap& data) {
  std::size_t bytes = 0;
  for (const auto& [key, value] : data) bytes += key.size() + value.size();
  return static_cast<std::int64_t>(bytes);
}

// Every answer stays under one bound, so that a crowd of readers cannot take the memory.
OperationReply AnswerTooLarge(const CloudLimits& limits) {
  return OperationReply::Fail(CloudError::Make(
      CloudErrorCode::LimitExceeded, "The answer would be too large; ask for fewer keys at a time",
      {{"keys", {"one answer carries at most " + std::to_string(limits.maxAnswerBytes) + " bytes"}}}));
}

// Shared by the two player scopes, which differ only in `scope`. The number of keys and their
// length are bounded before the store is asked, the size of the answer after.
OperationReply ReadData(RequestContext& c, DataScope scope) {
  const CloudLimits& limits = c.Settings().limits;
  const auto keys = c.Reader().TextList("keys", static_cast<std::size_t>(limits.maxReadKeys), limits.maxKeyBytes);
  if (!c.Reader().Ok()) return OperationReply::Fail(c.Reader().Error());
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    // A player keeps less than one answer carries, so this bounds only what was kept before
    // the bound on keeping.
    CloudStringMap data = tx.GetPlayerData(caller.playerId, scope, keys);
    if (BytesOf(data) > static_cast<std::int64_t>(limits.maxAnswerBytes)) return AnswerTooLarge(limits);
    return OperationReply::Ok(DataAnswer(std::move(data)));
  });
}

// The player's totals on either side of an update; UpdateUserData compares them to tell growth
// from shrinking.
struct Usage {
  DataUsage before;
  DataUsage after;
};

// What an update does to the player's keys and bytes. While the cheap bound stays within the
// limits, so does the truth, and nothing is counted; near a limit the store counts afresh.
Usage UsageChange(CloudStoreTransaction& tx, const std::string& playerId, const CloudStringMap& data,
                  const std::vector<std::string>& remove, const CloudLimits& limits) {
  // The cheap estimate treats every key set as new and ignores removals, so it can only be too
  // high. With a bound of 10 keys and 3 set it gives 13, even if all 3 replace old ones. When 13
  // fits, the same figures serve as before and after, and neither limit check can fire.
  const auto added = static_cast<std::int64_t>(data.size());
  const std::int64_t addedBytes = BytesOf(data);
  const DataUsage bound = tx.PlayerDataUsageBound(playerId, DataScope::User);
  const DataUsage within{bound.keys + added, bound.bytes + addedBytes};
  if (within.keys <= limits.maxUserDataKeys && within.bytes <= static_cast<std::int64_t>(limits.maxPlayerDataBytes))
    return {within, within};
  // The exact count takes out what the named keys hold now, then adds the new data. Of 10 stored
  // keys, setting 3 (2 of them stored) and removing 1 stored key gives 10 - 3 + 3 = 10. This must
  // run before the update writes, or the new values would be counted as the old ones.
  const DataUsage before = tx.ExactPlayerDataUsage(playerId, DataScope::User);
  std::vector<std::string> named = remove;
  for (const auto& [key, value] : data) named.push_back(key);
  const DataUsage replaced = tx.StoredUsage(playerId, DataScope::User, named);
  return {before, {before.keys - replaced.keys + added, before.bytes - replaced.bytes + addedBytes}};
}

struct BoardRequest {
  std::string statistic;
  std::int64_t start = 0;
  int count = 0;
};

// Reads the fields the four leaderboard operations share; nothing means the reader holds the error
// to send. The around-player operations pass false, since they work out their own start, and the 0
// they get here goes unused.
std::optional<BoardRequest> ReadBoard(RequestContext& c, bool withStart) {
  RequestReader& r = c.Reader();
  const CloudLimits& limits = c.Settings().limits;
  BoardRequest request;
  const auto statistic = r.Text("statisticName", limits.maxKeyBytes);
  const auto start = withStart ? r.Integer("startPosition", 0, INT32_MAX, 0) : std::optional<std::int64_t>(0);
  const auto count = r.Integer("maxResults", 1, limits.maxLeaderboardResults);
  if (!r.Ok()) return std::nullopt;
  // The optionals are dereferenced unchecked, which relies on the reader reporting a problem for
  // each field it could not supply.
  return BoardRequest{*statistic, *start, static_cast<int>(*count)};
}

// A page of `count` places around `position`, the player near its middle.
std::int64_t PageAround(std::optional<std::int64_t> position, int count) {
  // A player without a place gets the top of the board. For place 50 and 10 results the start is
  // 50 - 4 = 46, a page of 46 to 55; for place 2 it would be -2 and is held at 0.
  if (!position) return 0;
  return std::max<std::int64_t>(0, *position - (count - 1) / 2);
}

// Cuts a page out of a list already in memory. A start past the end gives an empty page, and of 5
// entries, start 3 with count 10 gives the last two. The start must not be negative, as it becomes
// an index; ReadBoard and PageAround both see to that.
std::vector<StatisticEntry> Slice(const std::vector<StatisticEntry>& all, std::int64_t start, int count) {
  std::vector<StatisticEntry> out;
  for (std::int64_t i = start; i < static_cast<std::int64_t>(all.size()) && static_cast<int>(out.size()) < count; ++i)
    out.push_back(all[static_cast<std::size_t>(i)]);
  return out;
}

}  // namespace

// Matches the exact name or the prefix with its underscore: "ps_a" belongs to the backend, while
// "psa" is free for clients. The comparison is case-sensitive.
bool PlayerDataOperations::IsServerStatistic(const std::string& name) {
  return name == "ps" || name.starts_with("ps_");
}

// Starting from an array makes an empty board come out as [] and not as null.
Json PlayerDataOperations::EntriesJson(const std::vector<StatisticEntry>& entries) {
  Json list = Json::array();
  for (const auto& e : entries)
    list.push_back({{"playerId", e.playerId}, {"displayName", e.displayName}, {"value", e.value}, {"position", e.position}});
  return list;
}

OperationReply PlayerDataOperations::GetTitleData(RequestContext& c) {
  const CloudLimits& limits = c.Settings().limits;
  const auto keys = c.Reader().TextList("keys", static_cast<std::size_t>(limits.maxReadKeys), limits.maxKeyBytes);
  if (!c.Reader().Ok()) return OperationReply::Fail(c.Reader().Error());
  // The caller is not used, but going through AsPlayer still requires a valid session to read
  // title data.
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller&) {
    return OperationReply::Ok(DataAnswer(tx.GetTitleData(keys)));
  });
}

OperationReply PlayerDataOperations::GetUserData(RequestContext& c) { return ReadData(c, DataScope::User); }

OperationReply PlayerDataOperations::GetUserReadOnlyData(RequestContext& c) { return ReadData(c, DataScope::ReadOnly); }

// Sets and removes keys in one transaction, so either both take effect or neither does. The limits
// are tested after the writes, and a failing reply undoes them.
OperationReply PlayerDataOperations::UpdateUserData(RequestContext& c) {
  RequestReader& r = c.Reader();
  const CloudLimits& limits = c.Settings().limits;
  const auto updateKeys = static_cast<std::size_t>(limits.maxUpdateKeys);
  const CloudStringMap data = r.TextMap("data", updateKeys, limits.maxKeyBytes, limits.maxValueBytes);
  const auto remove = r.TextList("keysToRemove", updateKeys, limits.maxKeyBytes);
  if (!r.Has("data") && !r.Has("keysToRemove"))
    r.Problem(CloudErrorCode::MalformedRequest, "data", "is required unless keysToRemove is given");
  // A key may not be both set and removed: the removal runs second and would win. The check also
  // keeps UsageChange from naming one key from both lists.
  for (const auto& key : remove)
    if (data.contains(key)) r.Problem(CloudErrorCode::InvalidParams, "keysToRemove", "\"" + key + "\" is also set");
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    // Has to come before the two writes below, because it needs the values they replace.
    const auto [before, usage] = UsageChange(tx, caller.playerId, data, remove, limits);
    tx.SetPlayerData(caller.playerId, DataScope::User, data, c.Now());
    tx.RemovePlayerData(caller.playerId, DataScope::User, remove);
    // A player already past a bound (set lower later) may still shrink what it keeps.
    if (usage.keys > limits.maxUserDataKeys && usage.keys > before.keys)
      return OperationReply::Fail(CloudError::Make(
          CloudErrorCode::LimitExceeded, "The player's data would hold too many keys",
          {{"data", {"a player keeps at most " + std::to_string(limits.maxUserDataKeys) + " keys"}}}));
    // Tested apart from the key count, as an update may add bytes without adding keys. With a
    // limit of 1000 bytes and 1200 kept, going down to 1100 passes, and so does staying at 1200,
    // but 1201 is refused.
    if (usage.bytes > static_cast<std::int64_t>(limits.maxPlayerDataBytes) && usage.bytes > before.bytes)
      return OperationReply::Fail(CloudError::Make(
          CloudErrorCode::LimitExceeded, "The player's data would be too large",
          {{"data", {"a player keeps at most " + std::to_string(limits.maxPlayerDataBytes) +
                         " bytes of keys and values"}}}));
    return OperationReply::Ok();
  });
}

OperationReply PlayerDataOperations::UpdatePlayerStatistics(RequestContext& c) {
  RequestReader& r = c.Reader();
  const CloudLimits& limits = c.Settings().limits;
  const auto stats =
      r.IntegerMap("statistics", static_cast<std::size_t>(limits.maxUpdateKeys), limits.maxKeyBytes);
  if (!r.Has("statistics")) r.Problem(CloudErrorCode::MalformedRequest, "statistics", "is required");
  // One name kept by the backend refuses the whole request, so the client's other statistics are
  // not set either.
  for (const auto& [name, value] : stats)
    if (IsServerStatistic(name)) r.Problem(CloudErrorCode::AccessDenied, "statistics", "\"" + name + "\" is kept by the backend");
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    // Counting on both sides of the writes tells new names from updated ones without looking up
    // each. At a limit of 50 with 50 kept, updating one and adding one gives 51 and is refused,
    // and the rollback takes back both.
    const std::int64_t before = tx.CountStatistics(caller.playerId);
    for (const auto& [name, value] : stats) tx.SetStatistic(caller.playerId, name, value, c.Now());
    // Every new name is another leaderboard row; a player already past the bound may still
    // update what it has.
    const std::int64_t after = tx.CountStatistics(caller.playerId);
    if (after > before && after > limits.maxStatistics)
      return OperationReply::Fail(CloudError::Make(
          CloudErrorCode::LimitExceeded, "The player would keep too many statistics",
          {{"statistics", {"a player keeps at most " + std::to_string(limits.maxStatistics) + " statistics"}}}));
    return OperationReply::Ok();
  });
}

OperationReply PlayerDataOperations::GetPlayerStatistics(RequestContext& c) {
  const CloudLimits& limits = c.Settings().limits;
  const auto names = c.Reader().TextList("names", static_cast<std::size_t>(limits.maxReadKeys), limits.maxKeyBytes);
  if (!c.Reader().Ok()) return OperationReply::Fail(c.Reader().Error());
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    return OperationReply::Ok({{"statistics", tx.GetStatistics(caller.playerId, names)}});
  });
}

OperationReply PlayerDataOperations::GetLeaderboard(RequestContext& c) {
  const auto board = ReadBoard(c, true);
  if (!board) return OperationReply::Fail(c.Reader().Error());
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller&) {
    return OperationReply::Ok({{"entries", EntriesJson(tx.LeaderboardPage(board->statistic, board->start, board->count))}});
  });
}

OperationReply PlayerDataOperations::GetLeaderboardAroundPlayer(RequestContext& c) {
  const auto board = ReadBoard(c, false);
  if (!board) return OperationReply::Fail(c.Reader().Error());
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    // The place and the page are read in the same transaction. A caller who is not on the board
    // gets the first page.
    const std::int64_t start = PageAround(tx.LeaderboardPosition(board->statistic, caller.playerId), board->count);
    return OperationReply::Ok({{"entries", EntriesJson(tx.LeaderboardPage(board->statistic, start, board->count))}});
  });
}

OperationReply PlayerDataOperations::GetFriendLeaderboard(RequestContext& c) {
  const auto board = ReadBoard(c, true);
  if (!board) return OperationReply::Fail(c.Reader().Error());
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    // The store returns the whole friend board, so the page is cut here and not by the store as in
    // GetLeaderboard.
    const auto all = tx.FriendLeaderboard(board->statistic, caller.playerId);
    return OperationReply::Ok({{"entries", EntriesJson(Slice(all, board->start, board->count))}});
  });
}

OperationReply PlayerDataOperations::GetFriendLeaderboardAroundPlayer(RequestContext& c) {
  const auto board = ReadBoard(c, false);
  if (!board) return OperationReply::Fail(c.Reader().Error());
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    const auto all = tx.FriendLeaderboard(board->statistic, caller.playerId);
    // Stays empty when the caller is not in the list, which makes PageAround start at 0. A found
    // position is then used as an index into `all`, so positions must count from 0 in the order of
    // the list.
    std::optional<std::int64_t> position;
    for (const auto& e : all)
      if (e.playerId == caller.playerId) position = e.position;
    return OperationReply::Ok({{"entries", EntriesJson(Slice(all, PageAround(position, board->count), board->count))}});
  });
}

// Stores a report about another player. The self-report and account checks come before the
// throttle, so a report refused by them uses up none of the allowance.
OperationReply PlayerDataOperations::ReportPlayer(RequestContext& c) {
  RequestReader& r = c.Reader();
  const CloudLimits& limits = c.Settings().limits;
  const auto reportee = r.Text("reporteeId", limits.maxIdBytes);
  const auto comment = r.Text("comment", limits.maxCommentBytes);
  // Refuses a comment made only of spaces, tabs and line breaks. Any other comment is passed on as
  // sent, untrimmed.
  if (comment && comment->find_first_not_of(" \t\r\n") == std::string::npos)
    r.Problem(CloudErrorCode::InvalidParams, "comment", "must not be empty");
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    if (*reportee == caller.playerId)
      return OperationReply::Fail(CloudError::Make(CloudErrorCode::InvalidParams, "A player cannot report themselves",
                                                   {{"reporteeId", {"must be another player"}}}));
    if (!tx.FindAccount(*reportee)) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No such player");
    const CloudThrottleSettings& t = c.Settings().throttle;
    // Guests are free to make, so one address counts as well as one account.
    auto wait = c.Service().Throttle().Take("report:" + caller.playerId, t.reportsPerAccount, t.reportWindowSeconds,
                                            c.Now());
    // A wait of zero means the report may go on, and only then is the address counted. The two key
    // prefixes differ, so an account and an address never share a count.
    if (!wait)
      wait = c.Service().Throttle().Take("report@" + c.RemoteAddress(), t.reportsPerAddress, t.reportWindowSeconds,
                                         c.Now());
    if (wait)
      return OperationReply::Fail(CloudError::Make(CloudErrorCode::Throttled, "Too many reports; try again later",
                                                   {{"retryAfterSeconds", {std::to_string(wait)}}}));
    tx.AddReport(caller.playerId, *reportee, *comment, c.Now());
    return OperationReply::Ok();
  });
}

}  // namespace services
