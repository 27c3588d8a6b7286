/*
 * Answers the account requests of the cloud backend. The login and registration handlers read
 * their fields, count the attempt against the caller's address, do the checks that need no store,
 * and then open a write transaction that looks the account up, tests for a ban where one can
 * exist, and starts a session. Requests from a player who is already signed in run through
 * AsPlayer instead, which supplies the caller. Slow password work stays outside the transactions,
 * so what it relied on is read again before a session is given out. Tickets and tokens reach the
 * store as SHA-256 hashes.
 */
#include "services/cloud/server/AccountOperations.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"
#include "services/cloud/server/AccountRules.h"
#include "services/cloud/server/CloudService.h"
#include "services/common/Crypto.h"
#include "services/common/ServiceTicket.h"
#include "services/signin/GameCenterVerifier.h"
#include "services/signin/GameServicesAuthCode.h"

namespace services {
namespace {

using Json = nlohmann::json;
using Access = CloudStore::Access;

// These caps apply to the raw fields, before trimming, and are wider than the rules applied later.
// EmailKey, for instance, accepts at most 254 bytes, so an address with some blanks around it
// still gets through the reader and is judged after the trim.
constexpr std::size_t kMaxEmailBytes = 320;
constexpr std::size_t kMaxPasswordInputBytes = 1024;
constexpr std::size_t kMaxNameInputBytes = 256;
constexpr std::size_t kMaxLoginTokenBytes = 256;

// The details map holds lists of strings, so the wait travels as text: 30 seconds become
// "retryAfterSeconds" with the one entry "30".
OperationReply Throttled(std::int64_t seconds) {
  return OperationReply::Fail(CloudError::Make(CloudErrorCode::Throttled, "Too many attempts; try again later",
                                               {{"retryAfterSeconds", {std::to_string(seconds)}}}));
}

// Every login-like request counts against its network address.
std::optional<OperationReply> CheckAddress(RequestContext& c) {
  // A wait of zero means the attempt may go ahead; any other value is the number of seconds to
  // report. Asking also records the attempt, so a handler calls this once per request.
  if (const auto wait = c.Service().Throttle().AttemptFromAddress(c.RemoteAddress(), c.Now())) return Throttled(wait);
  return std::nullopt;
}

// Reads the account of an e-mail key in a read transaction of its own, so that the slow work
// that follows holds no transaction open. `account` is set only when the reply is a success.
OperationReply ReadAccountByEmail(RequestContext& c, const std::string& emailKey,
                                  std::optional<AccountRecord>& account) {
  // The record is collected in a local and handed over after the transaction has answered without
  // an error. A caller that has tested `error` may therefore dereference `account`.
  std::optional<AccountRecord> found;
  OperationReply reply = c.InTransaction(Access::Read, [&](CloudStoreTransaction& tx) {
    found = tx.FindAccountByEmail(emailKey);
    return found ? OperationReply::Ok()
                 : OperationReply::Fail(CloudErrorCode::AccountNotFound, "No account has this e-mail address");
  });
  if (!reply.error) account = std::move(found);
  return reply;
}

// A ban with `ended` at 0 is still in force. The reason shown is that of the last such ban in the
// store's order: with A in force, B ended and C in force, the answer names C. Without a ban in
// force the reply carries no reason at all.
OperationReply BannedReply(CloudStoreTransaction& tx, const std::string& playerId) {
  std::vector<std::string> reasons;
  for (const auto& ban : tx.ListBans(playerId))
    if (ban.ended == 0) reasons.push_back(ban.reason);
  std::map<std::string, std::vector<std::string>> details;
  if (!reasons.empty()) details["reason"] = {reasons.back()};
  return OperationReply::Fail(CloudError::Make(CloudErrorCode::AccountBanned, "The account is banned", details));
}

// Callers put "gs:" or "gc:" before the code, so that codes of the two sign-in services cannot
// meet under one hash in the shared list of used codes.
std::string CodeHash(const std::string& code) { return Crypto::ToHex(Crypto::Sha256(code)); }

// Eight random bytes give an id of 16 hex digits, written in capitals. An id that is already taken
// leads to another draw. Call it inside the write transaction that creates the account, so that
// the test and the insert belong together.
std::string NewPlayerId(CloudStoreTransaction& tx) {
  for (;;) {
    std::string id = Crypto::ToHex(Crypto::RandomBytes(8));
    std::transform(id.begin(), id.end(), id.begin(), [](char ch) {
      return ch >= 'a' && ch <= 'f' ? static_cast<char>(ch - 'a' + 'A') : ch;
    });
    if (!tx.FindAccount(id)) return id;
  }
}

// Callers test for a ban first, because nothing here does. The plain ticket exists only in the
// answer and cannot be read back from the store. The session also records a check value of the
// password hash; an account without a password passes an empty hash, for which PasswordCheck gives
// an empty string.
Json StartSession(RequestContext& c, CloudStoreTransaction& tx, const std::string& playerId, bool created,
                  const std::string& passwordHash = "") {
  const std::string ticket = Crypto::RandomToken(32);
  const std::int64_t expires = c.Now() + c.Settings().sessionLifetimeSeconds;
  // Old sessions are cleared as part of each new login, so this step needs no separate job.
  tx.DeleteExpiredSessions(c.Now());
  tx.CreateSession(Crypto::ToHex(Crypto::Sha256(ticket)), playerId, expires, AccountRules::PasswordCheck(passwordHash));
  tx.SetLastLogin(playerId, c.Now());
  return {{"playerId", playerId}, {"newlyCreated", created}, {"sessionTicket", ticket}, {"sessionExpires", expires}};
}

// Ties a login token to the password in force when it was given out, whatever later changes it.
std::string PasswordCheck(const std::string& passwordHash) { return AccountRules::PasswordCheck(passwordHash); }

// Adds a remembered login beside the session of `answer`.
void IssueLoginToken(RequestContext& c, CloudStoreTransaction& tx, const AccountRecord& account, Json& answer) {
  const std::string token = Crypto::RandomToken(32);
  const std::int64_t expires = c.Now() + c.Settings().loginTokenLifetimeSeconds;
  // The check value is derived from the password hash, so a new password makes the comparison in
  // LoginWithLoginToken fail for tokens given out earlier, without a need to find and delete them.
  tx.CreateLoginToken({Crypto::ToHex(Crypto::Sha256(token)), account.playerId, PasswordCheck(account.passwordHash),
                       c.Now(), expires});
  // Trimming comes after the insert so that the new token counts towards the account's maximum and
  // older ones make way for it.
  tx.TrimLoginTokens(account.playerId, c.Settings().maxLoginTokensPerAccount, c.Now());
  answer["loginToken"] = token;
  answer["loginTokenExpires"] = expires;
}

// A single-use sign-in code, spent in the login's own transaction.
struct SpentCode {
  std::string hash;
  std::int64_t expiresAt = 0;
  // A plain pointer, so it must outlive the login; the callers pass string literals. Together with
  // `code` it lets a reused code be refused with the same error code as an invalid one.
  const char* refusal = "";
  CloudErrorCode code = CloudErrorCode::InvalidParams;
};

OperationReply LoginByExternalId(RequestContext& c, LoginKind kind, const std::string& externalId, bool create,
                                 const std::optional<SpentCode>& spent = std::nullopt) {
  return c.InTransaction(Access::Write, [&](CloudStoreTransaction& tx) {
    // The code is spent before anything is looked up, so a repeated one is refused whether or not
    // the login is known. Custom ids pass no code and skip this step.
    if (spent && !tx.UseCode(spent->hash, spent->expiresAt, c.Now()))
      return OperationReply::Fail(spent->code, spent->refusal);
    if (const auto playerId = tx.FindLogin(kind, externalId)) {
      const auto account = tx.FindAccount(*playerId);
      if (!account) return OperationReply::Fail(CloudErrorCode::InternalError, "The login names no account");
      if (account->banned) return BannedReply(tx, *playerId);
      return OperationReply::Ok(StartSession(c, tx, *playerId, false, account->passwordHash));
    }
    // `create` matters only for an unknown login: an existing one signs in whatever the flag says.
    if (!create) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No account uses this login");
    // An account made this way starts with just an id and a creation time; it has no name, e-mail
    // address or password hash until something sets them. It is created before the login that
    // refers to it.
    AccountRecord account;
    account.playerId = NewPlayerId(tx);
    account.created = c.Now();
    tx.CreateAccount(account);
    tx.AddLogin(kind, externalId, account.playerId);
    return OperationReply::Ok(StartSession(c, tx, account.playerId, true));
  });
}

// `field` becomes the key of the details, so the client can tell which of its inputs,
// "displayName" or "username", was refused.
OperationReply InvalidName(const char* field) {
  return OperationReply::Fail(CloudError::Make(
      CloudErrorCode::InvalidUsername, "The name is not accepted",
      {{field, {"must be 3 to 15 characters, without control, invisible or formatting characters or any of "
                "* { } [ ]"}}}));
}

// Called when two names share a NameKey, which folds far more than case. Comparing them with only
// A to Z lowered picks the message: "ROBIN" against "Robin" is simply taken, while "Robin" with a
// Cyrillic "o" gets the look-alike explanation.
OperationReply NameTaken(const AccountRecord& holder, const std::string& name, const char* field) {
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    return text;
  };
  if (lower(holder.displayName) == lower(name))
    return OperationReply::Fail(CloudErrorCode::UsernameNotAvailable, "This name is taken");
  return OperationReply::Fail(CloudError::Make(
      CloudErrorCode::UsernameNotAvailable, "This name is taken",
      {{field, {"looks like the name of another player, with letters of another script"}}}));
}

}  // namespace

OperationReply AccountOperations::LoginWithEmail(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto email = r.Text("email", kMaxEmailBytes);
  const auto password = r.Text("password", kMaxPasswordInputBytes);
  const bool remember = r.Flag("remember", false);
  // Problems from the reads above are gathered in the reader and tested once. The required fields
  // may be dereferenced only after this test has passed.
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;

  // An address that cannot be an e-mail gets the wrong-password answer without a look at the
  // store. The password is used as typed, since blanks may belong to it.
  const auto key = AccountRules::EmailKey(AccountRules::Trim(*email));
  if (!key || password->empty())
    return OperationReply::Fail(CloudErrorCode::InvalidEmailOrPassword, "The e-mail address or the password is wrong");

  // The login panel names an unknown e-mail, so that answer stays distinct.
  std::optional<AccountRecord> account;
  if (OperationReply found = ReadAccountByEmail(c, *key, account); found.error) return found;

  LoginThrottle& throttle = c.Service().Throttle();
  // The attempt is taken before the hash is computed, so parallel guesses cannot all start before
  // the first has been counted. What follows either cancels it, confirms it as accepted, or leaves
  // it standing.
  if (const auto wait = throttle.BeginPasswordAttempt(*key, c.RemoteAddress(), c.Now())) return Throttled(wait);
  // The slow hash runs outside any transaction, so it holds up no other player's writes.
  const auto verified = c.Service().Hasher().Verify(account->passwordHash, *password);
  // An empty result means the hasher could not do the work, which says nothing about the password.
  // The player must not pay for that, so the attempt is given back.
  if (!verified) {
    throttle.CancelPasswordAttempt(*key, c.RemoteAddress(), c.Now());
    return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "The backend is busy; try again");
  }
  // A wrong password returns without touching the throttle again, and so the attempt stays
  // counted.
  if (!*verified)
    return OperationReply::Fail(CloudErrorCode::InvalidEmailOrPassword, "The e-mail address or the password is wrong");
  throttle.PasswordAccepted(*key, c.RemoteAddress(), c.Now());
  return c.InTransaction(Access::Write, [&](CloudStoreTransaction& tx) {
    // The account may have changed while the hash was running. The login goes on only if the
    // record still has the e-mail key and the password hash that were verified; a password changed
    // in the meantime ends here. The ban is read from this fresh record too, and is disclosed only
    // to someone who knew the password.
    const auto current = tx.FindAccount(account->playerId);
    if (!current || current->emailKey != *key || current->passwordHash != account->passwordHash)
      return OperationReply::Fail(CloudErrorCode::InvalidEmailOrPassword, "The e-mail address or the password is wrong");
    if (current->banned) return BannedReply(tx, current->playerId);
    Json answer = StartSession(c, tx, current->playerId, false, current->passwordHash);
    if (remember) IssueLoginToken(c, tx, *current, answer);
    return OperationReply::Ok(std::move(answer));
  });
}

OperationReply AccountOperations::LoginWithLoginToken(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto email = r.Text("email", kMaxEmailBytes);
  const auto token = r.Text("loginToken", kMaxLoginTokenBytes);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;

  // Unknown, expired, revoked and other accounts' tokens get one answer, the wrong-password one.
  const auto refused = [] {
    return OperationReply::Fail(CloudErrorCode::InvalidEmailOrPassword, "The e-mail address or the login token is wrong");
  };
  const auto key = AccountRules::EmailKey(AccountRules::Trim(*email));
  if (!key || token->empty()) return refused();
  const std::string tokenHash = Crypto::ToHex(Crypto::Sha256(*token));
  return c.InTransaction(Access::Write, [&](CloudStoreTransaction& tx) {
    const auto account = tx.FindAccountByEmail(*key);
    if (!account) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "No account has this e-mail address");
    const auto stored = tx.FindLoginToken(tokenHash);
    // The token must belong to the account of the given e-mail address, and its end time is
    // exclusive: with `expiresAt` 500 it is refused from second 500 on. A token that passes is
    // neither used up nor renewed, so the same one serves again until it ends.
    if (!stored || stored->playerId != account->playerId || stored->expiresAt <= c.Now() ||
        stored->passwordCheck != PasswordCheck(account->passwordHash))
      return refused();
    if (account->banned) return BannedReply(tx, account->playerId);
    return OperationReply::Ok(StartSession(c, tx, account->playerId, false, account->passwordHash));
  });
}

OperationReply AccountOperations::LoginWithCustomId(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto customId = r.Text("customId", c.Settings().limits.maxIdBytes);
  const bool create = r.Flag("createAccount", false);
  // A missing field has no value to test, hence the first condition. The problem is added to the
  // reader rather than returned, so that the next test of r.Ok() reports it like the reader's own.
  if (customId && !AccountRules::ValidExternalId(*customId, c.Settings().limits.maxIdBytes))
    r.Problem(CloudErrorCode::InvalidParams, "customId", "must be 1 to " +
              std::to_string(c.Settings().limits.maxIdBytes) + " bytes without control characters");
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;
  return LoginByExternalId(c, LoginKind::CustomId, *customId, create);
}

OperationReply AccountOperations::LoginWithGoogleServerAuthCode(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto code = r.Text("serverAuthCode", 4096);
  const bool create = r.Flag("createAccount", false);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;
  const std::string& secret = c.Settings().gameServicesSecret;
  // An empty secret marks this sign-in as switched off, so Verify runs only with a configured one.
  if (secret.empty())
    return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "Game-services sign-in is not set up on this backend");
  const auto claims = GameServicesAuthCode::Verify(*code, secret, c.Now());
  // The player id inside the code becomes the key of a login, so it has to meet the same rule as a
  // custom id even though the code itself verified.
  if (!claims || !AccountRules::ValidExternalId(claims->playerId, c.Settings().limits.maxIdBytes))
    return OperationReply::Fail(CloudErrorCode::InvalidGoogleToken, "The server authorisation code is not valid");
  // The nonce stands for the code in the used list, which makes a second login with the same code
  // fail inside LoginByExternalId.
  return LoginByExternalId(c, LoginKind::GameServices, claims->playerId, create,
                           SpentCode{CodeHash("gs:" + claims->nonce), claims->expiresAt,
                                     "The server authorisation code was already used", CloudErrorCode::InvalidGoogleToken});
}

OperationReply AccountOperations::LoginWithGameCenter(RequestContext& c) {
  RequestReader& r = c.Reader();
  const CloudServerSettings& s = c.Settings();
  GameCenterIdentity identity;
  const auto playerId = r.Text("playerId", s.limits.maxIdBytes);
  const auto publicKeyUrl = r.Text("publicKeyUrl", 2048);
  const auto signature = r.Text("signature", 512);
  const auto salt = r.Text("salt", 512);
  const auto bundleId = r.Text("bundleId", 256);
  // The lower bound of 0 is what lets the value be cast to an unsigned type below without changing
  // it.
  const auto timestamp = r.Integer("timestamp", 0, INT64_MAX);
  const bool create = r.Flag("createAccount", false);
  if (playerId && !AccountRules::ValidExternalId(*playerId, s.limits.maxIdBytes))
    r.Problem(CloudErrorCode::InvalidParams, "playerId", "is not a player id");
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;

  // The setting holds the key as hex. Text that does not decode and text that decodes to nothing
  // are both treated as a sign-in that is not set up.
  const auto publicKey = Crypto::FromHex(s.gameCenterPublicKeyHex);
  if (!publicKey || publicKey->empty())
    return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "Game-centre sign-in is not set up on this backend");
  const auto refuse = [](const std::string& why) {
    return OperationReply::Fail(CloudErrorCode::InvalidGameCenterIdentity, why);
  };
  // The key address is compared, never fetched: the backend holds the key it trusts.
  if (*publicKeyUrl != s.gameCenterPublicKeyUrl) return refuse("The public-key address is not one this backend trusts");
  if (*bundleId != s.gameCenterBundleId) return refuse("The identity belongs to another application");
  const std::int64_t ageMs = c.Now() * 1000 - *timestamp;
  // The clock counts seconds and the timestamp milliseconds. At second 2000 a stamp of 1990000 is
  // 10000 ms old, which passes a maximum age of 300 s (300000 ms). The absolute value sets the
  // same bound for stamps from the future.
  if (std::llabs(ageMs) > s.gameCenterMaxAgeSeconds * 1000) return refuse("The identity signature is too old");
  identity.playerId = *playerId;
  identity.publicKeyUrl = *publicKeyUrl;
  identity.signature = *signature;
  identity.salt = *salt;
  identity.bundleId = *bundleId;
  identity.timestamp = static_cast<std::uint64_t>(*timestamp);
  if (!GameCenterVerifier::Verify(identity, *publicKey)) return refuse("The identity signature does not verify");
  // The signature itself serves as the single-use code. Its end time is converted to seconds: a
  // stamp of 10500 ms with a maximum age of 300 s gives 10 + 300 = 310.
  return LoginByExternalId(c, LoginKind::GameCenter, identity.playerId, create,
                           SpentCode{CodeHash("gc:" + identity.signature), *timestamp / 1000 + s.gameCenterMaxAgeSeconds,
                                     "The identity signature was already used",
                                     CloudErrorCode::InvalidGameCenterIdentity});
}

OperationReply AccountOperations::Register(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto displayName = r.Text("displayName", kMaxNameInputBytes);
  const auto email = r.Text("email", kMaxEmailBytes);
  const auto password = r.Text("password", kMaxPasswordInputBytes);
  const auto username = r.Text("username", kMaxNameInputBytes, false);
  const bool remember = r.Flag("remember", false);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;

  const std::string name = AccountRules::Trim(*displayName);
  // The username is optional and falls back to the trimmed display name, so " Robin " alone
  // registers "Robin" as both. Each is still validated and checked for being taken.
  const std::string user = username ? AccountRules::Trim(*username) : name;
  if (!AccountRules::ValidName(name)) return InvalidName("displayName");
  if (!AccountRules::ValidName(user)) return InvalidName("username");
  const std::string address = AccountRules::Trim(*email);
  const auto key = AccountRules::EmailKey(address);
  if (!key) return OperationReply::Fail(CloudErrorCode::InvalidEmailAddress, "The e-mail address is not valid");
  if (!AccountRules::ValidPassword(*password))
    return OperationReply::Fail(CloudError::Make(CloudErrorCode::InvalidPassword, "The password is not accepted",
                                                 {{"password", {"must be 7 to 128 characters"}}}));

  // Hashing is the costly step, so it waits until the cheap checks have passed and finishes before
  // the write transaction opens. An empty hash means the hasher could not do it.
  const std::string hash = c.Service().Hasher().Hash(*password);
  if (hash.empty()) return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "The backend is busy; try again");
  return c.InTransaction(Access::Write, [&](CloudStoreTransaction& tx) {
    // These tests share the transaction that creates the account, so their findings are acted on
    // together with the insert. EmailKey only lowers A to Z, so two addresses with one key but
    // different text differ in case alone; that is what the second error tells the player.
    if (const auto existing = tx.FindAccountByEmail(*key)) {
      if (existing->email == address)
        return OperationReply::Fail(CloudErrorCode::DuplicateEmail, "An account with this e-mail address exists");
      return OperationReply::Fail(CloudErrorCode::EmailAddressNotAvailable,
                                  "This e-mail address is already in use in another spelling");
    }
    if (tx.UsernameTaken(AccountRules::NameKey(user)))
      return OperationReply::Fail(CloudErrorCode::UsernameNotAvailable, "This name is taken");
    if (const auto holder = tx.FindAccountByDisplayName(AccountRules::NameKey(name)))
      return NameTaken(*holder, name, "displayName");
    AccountRecord account;
    account.playerId = NewPlayerId(tx);
    // Names and the address are stored as typed for display, with their keys beside them for
    // lookups. A key must be computed from the very text it is stored with.
    account.displayName = name;
    account.displayNameKey = AccountRules::NameKey(name);
    account.username = user;
    account.usernameKey = AccountRules::NameKey(user);
    account.email = address;
    account.emailKey = *key;
    account.passwordHash = hash;
    account.created = c.Now();
    tx.CreateAccount(account);
    Json answer = StartSession(c, tx, account.playerId, true, account.passwordHash);
    if (remember) IssueLoginToken(c, tx, account, answer);
    return OperationReply::Ok(std::move(answer));
  });
}

OperationReply AccountOperations::SendAccountRecoveryEmail(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto email = r.Text("email", kMaxEmailBytes);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (auto refused = CheckAddress(c)) return *refused;
  const auto key = AccountRules::EmailKey(AccountRules::Trim(*email));
  if (!key) return OperationReply::Fail(CloudErrorCode::InvalidEmailAddress, "The e-mail address is not valid");
  if (!c.Service().Outbox().Enabled())
    return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "Account recovery mail is not set up on this backend");
  std::optional<AccountRecord> account;
  if (OperationReply found = ReadAccountByEmail(c, *key, account); found.error) return found;
  const CloudThrottleSettings& t = c.Settings().throttle;
  // The "mail:" prefix keeps this count apart from others in the same throttle. It is taken before
  // the mail is written, and a failed write does not give it back.
  if (const auto wait = c.Service().Throttle().Take("mail:" + *key, t.recoveryMailsPerAccount, t.accountWindowSeconds,
                                                    c.Now()))
    return Throttled(wait);
  // The mail goes to the address stored with the account, not to the spelling in the request.
  if (!c.Service().Outbox().Write(account->email, account->displayName, c.Now())) {
    engine::Log::Warning("Cloud: a recovery mail could not be written to the outbox");
    return OperationReply::Fail(CloudErrorCode::InternalError, "The recovery mail could not be sent");
  }
  engine::Log::Info("Cloud: recovery mail queued for player " + account->playerId);
  return OperationReply::Ok();
}

OperationReply AccountOperations::GetAccountInfo(RequestContext& c) {
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    const auto account = tx.FindAccount(caller.playerId);
    // The account is looked up afresh, and one that has gone is answered as an ordinary error. The
    // reply leaves out the e-mail address.
    if (!account) return OperationReply::Fail(CloudErrorCode::AccountNotFound, "The account no longer exists");
    return OperationReply::Ok({{"playerId", account->playerId},
                               {"displayName", account->displayName},
                               {"username", account->username},
                               {"created", account->created}});
  });
}

OperationReply AccountOperations::UpdateUserTitleDisplayName(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto requested = r.Text("displayName", kMaxNameInputBytes);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  const std::string name = AccountRules::Trim(*requested);
  if (!AccountRules::ValidName(name)) return InvalidName("displayName");
  const std::string key = AccountRules::NameKey(name);
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    const auto holder = tx.FindAccountByDisplayName(key);
    // The holder may be the caller, since a change from "robin" to "Robin" keeps the same key.
    // Only another player's name blocks the change.
    if (holder && holder->playerId != caller.playerId) return NameTaken(*holder, name, "displayName");
    // Name and key are set in one call so that lookups by key keep matching the name shown.
    tx.SetDisplayName(caller.playerId, name, key);
    return OperationReply::Ok({{"displayName", name}});
  });
}

OperationReply AccountOperations::Logout(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto token = r.Text("loginToken", kMaxLoginTokenBytes, false);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  return c.AsPlayer(Access::Write, [&](CloudStoreTransaction& tx, const Caller& caller) {
    tx.DeleteSession(c.SessionHash());
    // Stays false when no token was sent, or when it is unknown or another player's. The logout
    // still succeeds, because the session has already been ended.
    bool tokenEnded = false;
    if (token && !token->empty()) {
      const std::string hash = Crypto::ToHex(Crypto::Sha256(*token));
      // Only the caller's own token: another player's stays where it is, and says nothing.
      if (const auto stored = tx.FindLoginToken(hash); stored && stored->playerId == caller.playerId) {
        tx.DeleteLoginToken(hash);
        tokenEnded = true;
      }
    }
    return OperationReply::Ok({{"loginTokenEnded", tokenEnded}});
  });
}

OperationReply AccountOperations::GetServiceTicket(RequestContext& c) {
  RequestReader& r = c.Reader();
  const auto service = r.Text("service", 16);
  if (!r.Ok()) return OperationReply::Fail(r.Error());
  if (*service != ServiceTicket::kRooms && *service != ServiceTicket::kChat)
    return OperationReply::Fail(CloudErrorCode::InvalidParams, "service must be \"rooms\" or \"chat\"");
  // Read access is enough, as the ticket is signed and handed out without being stored.
  return c.AsPlayer(Access::Read, [&](CloudStoreTransaction& tx, const Caller& caller) {
    const CloudServerSettings& s = c.Settings();
    if (s.ticketSecret.empty())
      return OperationReply::Fail(CloudErrorCode::ServiceUnavailable, "Service tickets are not set up on this backend");
    // The claims tie the ticket to one player, one service and one title. The friends list starts
    // empty and stays so for "rooms"; for "chat" it is cut at kMaxFriends in the store's order
    // instead of failing.
    ServiceTicketClaims claims{caller.playerId, caller.displayName, c.Now() + s.serviceTicketLifetimeSeconds,
                               *service, s.titleId, {}};
    // The chat service shows a player's status only to the friends named here.
    if (*service == ServiceTicket::kChat)
      for (const FriendRecord& f : tx.ListFriends(caller.playerId))
        if (claims.friends.size() < ServiceTicket::kMaxFriends) claims.friends.push_back(f.playerId);
    std::string ticket = ServiceTicket::Issue(claims, s.ticketSecret);
    // Issue reports failure by an empty string, which must not reach the client as a ticket.
    if (ticket.empty()) return OperationReply::Fail(CloudErrorCode::InternalError, "The ticket could not be made");
    return OperationReply::Ok({{"ticket", std::move(ticket)}, {"expiresAt", claims.expiresAt}});
  });
}

}  // namespace services
