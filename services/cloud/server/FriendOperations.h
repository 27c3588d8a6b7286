#pragma once

#include "services/cloud/server/RequestContext.h"

namespace services {

// The caller's backend friend list: read, add by player id or display name, remove.
class FriendOperations {
 public:
  static OperationReply GetFriendsList(RequestContext& context);
  static OperationReply AddFriend(RequestContext& context);
  static OperationReply RemoveFriend(RequestContext& context);
};

}  // namespace services
