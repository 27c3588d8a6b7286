#include "services/cloud/server/FriendOperations.h"

#include "services/cloud/server/AccountRules.h"
#include "services/cloud/server/CloudService.h"

namespace services {
namespace {

using Json = nlohmann::json;
using Access = CloudStore::Access;

}  // namespace

OperationReply FriendOperations::GetFriendsList(RequestContext& c) {
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    Json friends = Json::array();
    for (const auto& f : tx.ListFriends(caller.playerId))
      friends.push_back({{"playerId", f.playerId}, {"displayName", f.displayName}});
    return OperationReply::Ok({{"friends", friends}});
  });
}

OperationReply FriendOperations::AddFriend(RequestContext& c) {
  RequestReader& r = c.Reader();
  const CloudLimits& limits = c.Settings().limits;
  const bool byId = r.Has("friendPlayerId");
  const bool byName = r.Has("friendDisplayName");
  if (byId == byName) r.Problem(CloudErrorCode::MalformedRequest, "friendPlayerId", "give either it or friendDisplayName");
  const auto id = byId ? r.Text("friendPlayerId", limits.maxIdBytes) : std::nullopt;
  const auto name = byName ? r.Text("friendDisplayName", 256) : std::nullopt;
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    const auto target = byId ? tx.FindAccount(*id)
                             : tx.FindAccountByDisplayName(AccountRules::NameKey(AccountRules::Trim(*name)));
    if (!target) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No such player");
    if (target->playerId == caller.playerId)
      return OperationReply::Fail(CloudErrorCode::InvalidParams, "A player cannot befriend themselves");
    if (tx.CountFriends(caller.playerId) >= limits.maxFriends) {
      for (const auto& f : tx.ListFriends(caller.playerId))
        if (f.playerId == target->playerId) return OperationReply::Ok({{"created", false}, {"playerId", f.playerId}});
      return OperationReply::Fail(CloudErrorCode::LimitExceeded,
                                  "The friend list holds " + std::to_string(limits.maxFriends) + " players already");
    }
    const bool created = tx.AddFriend(caller.playerId, target->playerId, c.Now());
    return OperationReply::Ok({{"created", created}, {"playerId", target->playerId}});
  });
}

OperationReply FriendOperations::RemoveFriend(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto id = r.Text("friendPlayerId", c.Settings().limits.maxIdBytes);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    return OperationReply::Ok({{"removed", tx.RemoveFriend(caller.playerId, *id)}});
  });
}

}  // namespace services
