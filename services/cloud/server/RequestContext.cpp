/*
 * Ties one request to its session and its store transaction. AsPlayer looks the session up and
 * checks it inside the transaction that runs the operation's work, and InTransaction turns the
 * store's status into a reply.
 */
#include "services/cloud/server/RequestContext.h"

#include "services/cloud/server/AccountRules.h"
#include "services/cloud/server/CloudService.h"
#include "services/common/Crypto.h"

namespace services {

// The time is taken once, so every step of the request sees the same now.
RequestContext::RequestContext(CloudService& service, const nlohmann::json& body, std::string sessionTicket,
                               std::string remoteAddress)
    : service_(service),
      reader_(body),
      sessionTicket_(std::move(sessionTicket)),
      remoteAddress_(std::move(remoteAddress)),
      now_(service.Settings().Now()) {}

const CloudServerSettings& RequestContext::Settings() const { return service_.Settings(); }

OperationReply RequestContext::InTransaction(CloudStore::Access access, const Work& work) {
  OperationReply reply;
  const StoreStatus status = service_.Store().Run(access, [&](CloudStoreTransaction& tx) {
    reply = work(tx);
    // An error in the reply rolls back whatever the work wrote.
    return !reply.error;
  });
  switch (status) {
    case StoreStatus::Committed:
    // After a rollback the reply is the work's own error and goes out unchanged.
    case StoreStatus::RolledBack: return reply;
    case StoreStatus::Busy:
      return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "The backend is busy; try again");
    case StoreStatus::Failed: break;
  }
  return OperationReply::Fail(CloudErrorCode::InternalError, "The backend could not store the request");
}

std::string RequestContext::SessionHash() const { return Crypto::ToHex(Crypto::Sha256(sessionTicket_)); }

OperationReply RequestContext::AsPlayer(CloudStore::Access access, const PlayerWork& work) {
  if (sessionTicket_.empty())
    return OperationReply::Fail(CloudErrorCode::NotAuthenticated, "The request carries no session");
  // An overlong ticket is refused before it is hashed or looked up, with the same words as an
  // unknown one.
  if (sessionTicket_.size() > 256)
    return OperationReply::Fail(CloudErrorCode::NotAuthenticated, "The session is not known");
  const std::string hash = SessionHash();
  return InTransaction(access, [&](CloudStoreTransaction& tx) {
    const auto session = tx.FindSession(hash);
    if (!session) return OperationReply::Fail(CloudErrorCode::NotAuthenticated, "The session is not known");
    // A session is already over in the second it expires.
    if (session->expiresAt <= now_)
      return OperationReply::Fail(CloudErrorCode::NotAuthenticated, "The session has expired");
    // The session's stored check must match one computed from the current password hash, so
    // changing the password ends older sessions without deleting them.
    if (session->passwordCheck != AccountRules::PasswordCheck(session->passwordHash))
      return OperationReply::Fail(CloudErrorCode::NotAuthenticated, "The session ended with a password change");
    if (session->banned) return OperationReply::Fail(CloudErrorCode::AccountBanned, "The account is banned");
    return work(tx, Caller{session->playerId, session->displayName});
  });
}

}  // namespace services
