#pragma once

#include "services/cloud/server/RequestContext.h"

namespace services {

// Logins, registration, account recovery, account info, display names and the service
// ticket. Every login answers the player id, whether the account is new, and a fresh
// session ticket of which the store keeps only a hash. An e-mail login or a registration
// that asks to be remembered also answers a long-lived login token, kept likewise only as a
// hash, which logs in to that one account until it expires, the password changes, the
// account goes, or newer tokens of the account push it out.
class AccountOperations {
 public:
  static OperationReply LoginWithEmail(RequestContext& context);
  static OperationReply LoginWithLoginToken(RequestContext& context);
  static OperationReply LoginWithCustomId(RequestContext& context);
  static OperationReply LoginWithGoogleServerAuthCode(RequestContext& context);
  static OperationReply LoginWithGameCenter(RequestContext& context);
  static OperationReply Register(RequestContext& context);
  static OperationReply SendAccountRecoveryEmail(RequestContext& context);
  static OperationReply GetAccountInfo(RequestContext& context);
  static OperationReply UpdateUserTitleDisplayName(RequestContext& context);
  static OperationReply GetServiceTicket(RequestContext& context);
  // Ends the caller's session and, when the body names it, the caller's login token.
  static OperationReply Logout(RequestContext& context);
};

}  // namespace services
