#pragma once

#include "services/cloud/server/RequestContext.h"

namespace services {

// Logins, registration, account recovery, account info, display names and the service
// ticket. Every login answers the player id, whether the account is new, and a fresh
// session ticket of which the store keeps only a hash.
class AccountOperations {
 public:
  static OperationReply LoginWithEmail(RequestContext& context);
  static OperationReply LoginWithCustomId(RequestContext& context);
  static OperationReply LoginWithGoogleServerAuthCode(RequestContext& context);
  static OperationReply LoginWithGameCenter(RequestContext& context);
  static OperationReply Register(RequestContext& context);
  static OperationReply SendAccountRecoveryEmail(RequestContext& context);
  static OperationReply GetAccountInfo(RequestContext& context);
  static OperationReply UpdateUserTitleDisplayName(RequestContext& context);
  static OperationReply GetServiceTicket(RequestContext& context);
};

}  // namespace services
