/*
 * Sends the game's backend operations as JSON over HTTP and brings the answers back as callbacks.
 * The public methods build a body and a decoder and pass them to Submit, which puts the call in a
 * work queue and in a table of deadlines. Worker threads post the request and decode the answer,
 * while one timer thread fails calls whose deadline has passed; whichever claims the call first is
 * the one that answers it. Results and errors go home through Deliver: by the call's reserved
 * poster, else the client's poster, else a queue that Poll empties. The session taken from a login
 * answer is shared by the threads under its own mutex and is sent with the calls that need it.
 */
#include "services/cloud/CloudClient.h"

#include <httplib.h>

#include <algorithm>

#include "engine/Log.h"
#include "services/cloud/CloudProtocol.h"

namespace services {
namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Game text may hold bytes that are not valid UTF-8. With the default handler dump would throw on
// them; here they become replacement characters and the request still goes out.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Answers are read leniently: a missing key or a value of another type gives an empty string, so
// callers can't tell absent from empty.
std::string Text(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The same leniency for numbers: missing, fractional or quoted values give 0. For example 7 is
// read as 7, but "7" and 7.5 both give 0.
std::int64_t Integer(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// Looks for a "data" object inside the answer's own data object. Values that are not strings are
// left out, so {"data": {"a": "1", "b": 2}} gives only a.
CloudStringMap StringMap(const Json& data) {
  CloudStringMap out;
  const auto it = data.find("data");
  if (it == data.end() || !it->is_object()) return out;
  for (const auto& [key, value] : it->items())
    if (value.is_string()) out.emplace(key, value.get<std::string>());
  return out;
}

// Elements that are not objects are skipped, so the list can be shorter than the array received.
// An object with fields missing still makes an entry, with empty strings or zeros in their place.
std::vector<LeaderboardEntry> Entries(const Json& data) {
  std::vector<LeaderboardEntry> out;
  const auto it = data.find("entries");
  if (it == data.end() || !it->is_array()) return out;
  for (const auto& e : *it) {
    if (!e.is_object()) continue;
    out.push_back({Text(e, "playerId"), Text(e, "displayName"), Integer(e, "value"),
                   static_cast<int>(Integer(e, "position"))});
  }
  return out;
}

// Turns the answer's data into a value on the worker and hands back what the game's thread runs.
template <class T, class Parse>
std::function<std::function<void()>(const Json&)> Decode(std::function<void(const T&)> handler, Parse parse) {
  return [handler = std::move(handler), parse](const Json& data) -> std::function<void()> {
    // The value is built before the inner function is returned and is held by copy, because the
    // Json belongs to Execute and is gone by the time the game runs this. What parse throws
    // surfaces in Execute, which turns it into an error.
    return [handler, value = T(parse(data))] {
      if (handler) handler(value);
    };
  };
}

// No keys means the field is left out altogether: the body is then {} and not {"keys": []}.
Json KeysBody(const std::vector<std::string>& keys) {
  Json body = Json::object();
  if (!keys.empty()) body["keys"] = keys;
  return body;
}

// The fallback for answers whose body carries no readable error of its own. Outside the four named
// statuses the split is at 500: 503 becomes ServiceUnavailable, 400 becomes MalformedRequest.
CloudError FromHttpStatus(int status) {
  switch (status) {
    case 401: return CloudError::Make(CloudErrorCode::NotAuthenticated, "The session is missing or expired");
    case 404: return CloudError::Make(CloudErrorCode::NotFound, "The backend does not know this operation");
    case 413: return CloudError::Make(CloudErrorCode::PayloadTooLarge, "The request is too large");
    case 429: return CloudError::Make(CloudErrorCode::Throttled, "Too many requests");
    default:
      return CloudError::Make(status >= 500 ? CloudErrorCode::ServiceUnavailable : CloudErrorCode::MalformedRequest,
                              "The backend answered with HTTP status " + std::to_string(status));
  }
}

}  // namespace

// One request on its way, held jointly by the queue, the deadline table and the worker running it.
// Its handlers may be touched only by the thread whose Claim succeeded.
struct CloudClient::Call {
  std::string path;
  std::string body;
  bool needsSession = false;
  bool isLogin = false;
  // Set when the call is submitted, so time spent waiting in the queue counts against it.
  Clock::time_point deadline;
  // Lets a worker remove its own entry without a search. Several calls can share a deadline, so
  // the time alone would not identify the entry. Multimap iterators stay valid while other entries
  // come and go.
  std::multimap<Clock::time_point, std::shared_ptr<Call>>::iterator deadlineEntry;
  bool timed = false;  // deadlineEntry is valid; guarded by the queue mutex
  // Atomic because the worker claims the call without holding the queue mutex.
  std::atomic<bool> finished{false};
  Decoder decode;
  ErrorHandler onError;
  CloudClient::Poster delivery;  // the reserved way home; empty: the client's own

  // Whoever wins this owns the handlers: the worker with an answer or the timer.
  bool Claim() { return !finished.exchange(true); }
};

// At least one worker runs whatever is asked for: 0 or -3 gives one, 4 gives four.
CloudClient::CloudClient(std::string baseUrl, Poster poster, int workerThreads)
    : baseUrl_(std::move(baseUrl)), poster_(std::move(poster)) {
  const int count = std::max(1, workerThreads);
  for (int i = 0; i < count; ++i) {
    auto http = std::make_unique<httplib::Client>(baseUrl_);
    http->set_keep_alive(true);
    http->set_tcp_nodelay(true);
    httpClients_.push_back(std::move(http));
  }
  // The threads start only after the HTTP clients are all in place, since a worker indexes that
  // vector at once and a later push_back could move its elements.
  for (int i = 0; i < count; ++i)
    workers_.emplace_back([this, i] { WorkerLoop(static_cast<std::size_t>(i)); });
  timer_ = std::thread([this] { TimerLoop(); });
}

// Stops the threads before the members they use go away. Calls still waiting in the queue are
// dropped without either handler being run.
CloudClient::~CloudClient() {
  {
    // Set under the mutex so that a thread between testing the flag and going to sleep can't miss
    // the notification below.
    std::lock_guard lock(queueMutex_);
    stopping_ = true;
  }
  queueCv_.notify_all();
  timerCv_.notify_all();
  // Breaks off requests in progress; otherwise join could wait for as long as their timeouts
  // allow.
  for (auto& http : httpClients_) http->stop();
  for (auto& worker : workers_) worker.join();
  timer_.join();
  // Only once no worker can read it: answers already posted find it gone and are dropped.
  alive_.reset();
}

void CloudClient::SetReserver(Reserver reserver) {
  std::lock_guard lock(reserverMutex_);
  reserver_ = std::move(reserver);
}

void CloudClient::SetSerial(bool serial) {
  {
    std::lock_guard lock(queueMutex_);
    serial_ = serial;
  }
  // Workers other than the first may be asleep beside a queue that is not empty. When serial mode
  // ends they have to look again to take those calls.
  queueCv_.notify_all();
}

// Copies the reserver and calls it outside the lock, so it may itself call SetReserver without a
// deadlock. With no reserver set the result is an empty poster, which makes Deliver fall back to
// the client's own route.
CloudClient::Poster CloudClient::ReserveDelivery() {
  Reserver reserver;
  {
    std::lock_guard lock(reserverMutex_);
    reserver = reserver_;
  }
  return reserver ? reserver() : Poster();
}

void CloudClient::SetTitleId(std::string titleId) {
  std::lock_guard lock(sessionMutex_);
  titleId_ = std::move(titleId);
}

// Applies to calls submitted from now on, as Submit fixes the deadline of a call once. Zero and
// negative values become 1 ms.
void CloudClient::SetRequestTimeout(std::chrono::milliseconds timeout) {
  timeoutMs_ = std::max<std::int64_t>(1, timeout.count());
}

std::chrono::milliseconds CloudClient::RequestTimeout() const {
  return std::chrono::milliseconds(timeoutMs_.load());
}

// The ticket alone decides: a login answer without a player id still counts as a session.
bool CloudClient::HasSession() const {
  std::lock_guard lock(sessionMutex_);
  return !sessionTicket_.empty();
}

std::string CloudClient::PlayerId() const {
  std::lock_guard lock(sessionMutex_);
  return sessionPlayerId_;
}

void CloudClient::ClearSession() {
  std::lock_guard lock(sessionMutex_);
  sessionTicket_.clear();
  sessionPlayerId_.clear();
}

// Runs the waiting callbacks on the calling thread and returns how many there were. It finds
// nothing when a poster carries the answers.
int CloudClient::Poll() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(pollMutex_);
    // Taking the whole queue at once lets the callbacks run without the lock, so they can start
    // new calls. Whatever is queued meanwhile waits for the next Poll.
    ready.swap(pollQueue_);
  }
  for (auto& callback : ready) callback();
  return static_cast<int>(ready.size());
}

void CloudClient::Deliver(const Poster& delivery, std::function<void()> callback) {
  const Poster& poster = delivery ? delivery : poster_;
  if (poster) {
    // A poster may run this after the client is destroyed. The weak pointer notices that and the
    // callback, which can hold a pointer to the client, is skipped.
    poster([alive = std::weak_ptr<const bool>(alive_), callback = std::move(callback)] {
      if (alive.lock()) callback();
    });
    return;
  }
  std::lock_guard lock(pollMutex_);
  pollQueue_.push_back(std::move(callback));
}

// Errors travel the same way as results, so the game hears of both in the same place. An empty
// handler is allowed.
void CloudClient::FailLater(const Poster& delivery, ErrorHandler onError, CloudError error) {
  Deliver(delivery, [onError = std::move(onError), error = std::move(error)] {
    if (onError) onError(error);
  });
}

// The single entry for requests. It takes the way home, checks the session, stamps the deadline
// and hands the call to the workers and the timer.
void CloudClient::Submit(std::string_view operation, Json body, bool needsSession, bool isLogin,
                         Decoder decode, ErrorHandler onError) {
  // Reserved before anything can fail, on the caller's thread, so even a call refused just below
  // is answered through its own reservation.
  Poster delivery = ReserveDelivery();
  // Spares a request that can't succeed. Execute checks again, because the session can end while
  // the call is queued.
  if (needsSession && !HasSession()) {
    FailLater(delivery, std::move(onError),
              CloudError::Make(CloudErrorCode::NotAuthenticated, "No player is logged in"));
    return;
  }
  auto call = std::make_shared<Call>();
  call->path = std::string(CloudProtocol::kOperationPrefix) + std::string(operation);
  call->body = Dump(body);
  call->needsSession = needsSession;
  call->isLogin = isLogin;
  call->deadline = Clock::now() + RequestTimeout();
  call->decode = std::move(decode);
  call->onError = std::move(onError);
  call->delivery = std::move(delivery);
  {
    // The call enters the deadline table and the queue under one lock. A worker therefore can't
    // pick it up before deadlineEntry is valid.
    std::lock_guard lock(queueMutex_);
    if (stopping_) return;
    call->deadlineEntry = deadlines_.emplace(call->deadline, call);
    call->timed = true;
    queue_.push_back(call);
  }
  // Serial calls wait for the first worker only, so every worker hears of a new call.
  queueCv_.notify_all();
  // The timer may be asleep until a later deadline or with none at all, so it has to look at the
  // table again. A shorter timeout can put a new call ahead of older ones.
  timerCv_.notify_one();
}

// Takes calls from the front of the queue until the client stops. The lock is released before
// Execute, so a slow request holds up neither the other workers nor Submit.
void CloudClient::WorkerLoop(std::size_t slot) {
  // An HTTP client is not shared between threads; each worker keeps its own connection.
  httplib::Client& http = *httpClients_[slot];
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::unique_lock lock(queueMutex_);
      // Serial calls all go through the first worker, one after another.
      queueCv_.wait(lock, [this, slot] { return stopping_ || (!queue_.empty() && (slot == 0 || !serial_)); });
      if (stopping_) return;
      call = std::move(queue_.front());
      queue_.pop_front();
    }
    // The timer removes an expired call from the deadline table but not from the queue, so calls
    // already answered turn up here and are passed over.
    if (!call->finished) Execute(call, http);
  }
}

// Sleeps until the earliest deadline and fails the calls that reach theirs. The queue mutex is
// held throughout except while waiting or delivering, and after each wake-up the table is examined
// afresh.
void CloudClient::TimerLoop() {
  std::unique_lock lock(queueMutex_);
  while (!stopping_) {
    if (deadlines_.empty()) {
      timerCv_.wait(lock);
      continue;
    }
    // A copy, not a reference: during the wait the lock is free and a worker may erase this very
    // entry.
    const auto first = deadlines_.begin()->first;
    if (Clock::now() < first) {
      timerCv_.wait_until(lock, first);
      continue;
    }
    auto call = deadlines_.begin()->second;
    deadlines_.erase(deadlines_.begin());
    // Tells a worker finishing at the same moment that its iterator is gone and must not be erased
    // again.
    call->timed = false;
    // A worker has claimed the call but has not reached the table yet. The answer is its to give.
    if (!call->Claim()) continue;
    const auto timeout = RequestTimeout().count();
    // Delivering may run the game's poster, and code there that submits a call needs this mutex.
    lock.unlock();
    FailLater(call->delivery, std::move(call->onError),
              CloudError::Make(CloudErrorCode::ServiceUnavailable,
                               "The backend did not answer within " + std::to_string(timeout) + " ms"));
    // The queue or a worker may still hold the call for a while. Letting go of these now frees
    // what they captured without waiting for that.
    call->decode = nullptr;
    call->delivery = nullptr;
    lock.lock();
  }
}

// Runs one call on a worker from request to delivery. Up to the Claim it only gathers an outcome
// in error or data; session changes and handlers come after it, so a call that timed out leaves
// both alone.
void CloudClient::Execute(const std::shared_ptr<Call>& call, httplib::Client& http) {
  const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(call->deadline - Clock::now());
  if (remaining.count() <= 0) return;  // the timer reports it

  std::string ticket;
  std::string titleId;
  {
    // One consistent copy for the whole request. The ticket is also needed later, to tell whether
    // the session has changed since.
    std::lock_guard lock(sessionMutex_);
    ticket = sessionTicket_;
    titleId = titleId_;
  }
  httplib::Headers headers;
  if (!titleId.empty()) headers.emplace(std::string(CloudProtocol::kTitleHeader), titleId);

  std::optional<CloudError> error;
  Json data;
  if (call->needsSession && ticket.empty()) {
    error = CloudError::Make(CloudErrorCode::NotAuthenticated, "No player is logged in");
  } else {
    if (call->needsSession) headers.emplace(std::string(CloudProtocol::kSessionHeader), ticket);
    // What is left of the deadline is given to connecting, reading and writing separately. With a
    // 10 s timeout and 4 s spent in the queue, each gets 6 s. Together they could take longer than
    // that, but the timer answers the game at the deadline regardless.
    http.set_connection_timeout(remaining);
    http.set_read_timeout(remaining);
    http.set_write_timeout(remaining);
    const auto result = http.Post(call->path, headers, call->body, "application/json");
    if (!result) {
      error = CloudError::Make(CloudErrorCode::ServiceUnavailable,
                               "The backend could not be reached: " + httplib::to_string(result.error()));
    } else {
      // With exceptions turned off, a body that is not JSON gives a discarded value. That is not
      // an object, so it ends in the last branch below.
      const Json answer = Json::parse(result->body, nullptr, false);
      const auto errorIt = answer.is_object() ? answer.find("error") : answer.end();
      const auto dataIt = answer.is_object() ? answer.find("data") : answer.end();
      // An error in the body outweighs the HTTP status, even a 200. The status is used only when
      // that error can't be read.
      if (answer.is_object() && errorIt != answer.end()) {
        error = CloudError::FromJson(*errorIt);
        if (!error) error = FromHttpStatus(result->status);
      } else if (result->status == 200 && answer.is_object() && dataIt != answer.end() && dataIt->is_object()) {
        data = *dataIt;
      } else {
        // A 200 without a data object is handled as a 502, so the game sees ServiceUnavailable.
        // Passed on as 200 it would have come out as MalformedRequest, which blames the request.
        error = FromHttpStatus(result->status == 200 ? 502 : result->status);
      }
    }
  }

  if (!call->Claim()) return;  // timed out meanwhile: the game has had its answer
  {
    std::lock_guard lock(queueMutex_);
    // The entry is erased only while it is still in the table; the timer may have removed it just
    // before losing the claim.
    if (call->timed) deadlines_.erase(call->deadlineEntry);
    call->timed = false;
  }
  ErrorHandler onError = std::move(call->onError);
  Decoder decode = std::move(call->decode);
  const Poster delivery = std::move(call->delivery);

  if (error) {
    if (error->Is(CloudErrorCode::NotAuthenticated) && !ticket.empty()) {
      const auto forget = [this, ticket] {
        std::lock_guard lock(sessionMutex_);
        // Only the session that was refused is forgotten. If a call sent with ticket A is rejected
        // after a new login has stored ticket B, B stays.
        if (sessionTicket_ == ticket) {
          sessionTicket_.clear();
          sessionPlayerId_.clear();
        }
      };
      // Serial runs change the session when the game hears of it, not when the answer came.
      if (serial_) {
        onError = [forget, onError = std::move(onError)](const CloudError& e) {
          forget();
          if (onError) onError(e);
        };
      } else {
        forget();
      }
    }
    FailLater(delivery, std::move(onError), std::move(*error));
    return;
  }
  std::function<void()> adopt;
  if (call->isLogin) {
    const std::string newTicket = Text(data, "sessionTicket");
    // Without a ticket the login can't be used, so it is reported as an error and the previous
    // session, if there is one, stays as it was.
    if (newTicket.empty()) {
      FailLater(delivery, std::move(onError),
                CloudError::Make(CloudErrorCode::InternalError, "The login answer holds no session"));
      return;
    }
    const std::string playerId = Text(data, "playerId");
    adopt = [this, newTicket, playerId] {
      std::lock_guard lock(sessionMutex_);
      sessionTicket_ = newTicket;
      sessionPlayerId_ = playerId;
    };
    // Outside serial mode the session is stored right here, before the result is delivered, so a
    // login handler can go on to make calls that need it.
    if (!serial_) {
      adopt();
      adopt = nullptr;
    }
  }
  std::function<void()> callback;
  try {
    // Decoding runs on this worker, which keeps the parsing off the game's thread. Only the
    // function it returns is delivered.
    callback = decode ? decode(data) : std::function<void()>();
  } catch (const std::exception& e) {
    FailLater(delivery, std::move(onError),
              CloudError::Make(CloudErrorCode::InternalError, std::string("Unreadable answer: ") + e.what()));
    return;
  }
  // Serial runs take up the new session when the game hears of the login.
  if (adopt) {
    callback = [adopt = std::move(adopt), callback = std::move(callback)] {
      // The session comes first, so that the login handler already finds it in place.
      adopt();
      if (callback) callback();
    };
  }
  if (callback) Deliver(delivery, std::move(callback));
}

// Shared by the logins and Register. It needs no session, and it marks the call as a login so that
// Execute takes the session ticket out of the answer. That ticket is not part of the result; the
// login token, a separate value, is.
void CloudClient::Login(std::string_view operation, Json body, ResultHandler<LoginResult> onResult,
                        ErrorHandler onError) {
  Submit(operation, std::move(body), false, true,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           LoginResult result{Text(data, "playerId"), false, Text(data, "loginToken"),
                              Integer(data, "loginTokenExpires")};
           const auto created = data.find("newlyCreated");
           // Counts as true only when the field is present and a real boolean; a 1 or "true" gives
           // false.
           result.newlyCreated = created != data.end() && created->is_boolean() && created->get<bool>();
           return [onResult, result] {
             if (onResult) onResult(result);
           };
         },
         std::move(onError));
}

// For operations that need a session and return nothing the game reads. The answer must still hold
// a data object, or Execute reports an error.
void CloudClient::Done(std::string_view operation, Json body, DoneHandler onDone, ErrorHandler onError) {
  Submit(operation, std::move(body), true, false,
         [onDone = std::move(onDone)](const Json&) -> std::function<void()> {
           return [onDone] {
             if (onDone) onDone();
           };
         },
         std::move(onError));
}

void CloudClient::LoginWithEmail(const std::string& email, const std::string& password,
                                 ResultHandler<LoginResult> onResult, ErrorHandler onError) {
  LoginWithEmail(email, password, false, std::move(onResult), std::move(onError));
}

void CloudClient::LoginWithEmail(const std::string& email, const std::string& password, bool remember,
                                 ResultHandler<LoginResult> onResult, ErrorHandler onError) {
  Json body = {{"email", email}, {"password", password}};
  // Sent only when asked for, so an ordinary login has no such field. Register does the same.
  if (remember) body["remember"] = true;
  Login(CloudProtocol::kLoginWithEmail, std::move(body), std::move(onResult), std::move(onError));
}

void CloudClient::LoginWithLoginToken(const std::string& email, const std::string& loginToken,
                                      ResultHandler<LoginResult> onResult, ErrorHandler onError) {
  Login(CloudProtocol::kLoginWithLoginToken, {{"email", email}, {"loginToken", loginToken}}, std::move(onResult),
        std::move(onError));
}

void CloudClient::LoginWithCustomId(const std::string& customId, bool createAccount,
                                    ResultHandler<LoginResult> onResult, ErrorHandler onError) {
  Login(CloudProtocol::kLoginWithCustomId, {{"customId", customId}, {"createAccount", createAccount}},
        std::move(onResult), std::move(onError));
}

void CloudClient::LoginWithGoogleServerAuthCode(const std::string& serverAuthCode, bool createAccount,
                                                ResultHandler<LoginResult> onResult, ErrorHandler onError) {
  Login(CloudProtocol::kLoginWithGoogleServerAuthCode,
        {{"serverAuthCode", serverAuthCode}, {"createAccount", createAccount}}, std::move(onResult),
        std::move(onError));
}

// The identity's fields are forwarded as they are, with no check on this side.
void CloudClient::LoginWithGameCenter(const GameCenterLoginRequest& identity, bool createAccount,
                                      ResultHandler<LoginResult> onResult, ErrorHandler onError) {
  Login(CloudProtocol::kLoginWithGameCenter,
        {{"playerId", identity.playerId},
         {"publicKeyUrl", identity.publicKeyUrl},
         {"signature", identity.signature},
         {"salt", identity.salt},
         {"timestamp", identity.timestamp},
         {"bundleId", identity.bundleId},
         {"createAccount", createAccount}},
        std::move(onResult), std::move(onError));
}

void CloudClient::Register(const std::string& displayName, const std::string& email,
                           const std::string& password, ResultHandler<LoginResult> onResult,
                           ErrorHandler onError) {
  Register(displayName, email, password, false, std::move(onResult), std::move(onError));
}

void CloudClient::Register(const std::string& displayName, const std::string& email,
                           const std::string& password, bool remember, ResultHandler<LoginResult> onResult,
                           ErrorHandler onError) {
  Json body = {{"displayName", displayName}, {"email", email}, {"password", password}};
  if (remember) body["remember"] = true;
  Login(CloudProtocol::kRegister, std::move(body), std::move(onResult), std::move(onError));
}

// Does not go through Done, because Done demands a session and a player who has lost the password
// has none.
void CloudClient::SendAccountRecoveryEmail(const std::string& email, DoneHandler onDone, ErrorHandler onError) {
  Submit(CloudProtocol::kSendAccountRecoveryEmail, {{"email", email}}, false, false,
         [onDone = std::move(onDone)](const Json&) -> std::function<void()> {
           return [onDone] {
             if (onDone) onDone();
           };
         },
         std::move(onError));
}

void CloudClient::GetTitleData(std::vector<std::string> keys, ResultHandler<CloudStringMap> onResult,
                               ErrorHandler onError) {
  Submit(CloudProtocol::kGetTitleData, KeysBody(keys), true, false,
         Decode(std::move(onResult), StringMap),
         std::move(onError));
}

void CloudClient::GetUserData(std::vector<std::string> keys, ResultHandler<CloudStringMap> onResult,
                              ErrorHandler onError) {
  Submit(CloudProtocol::kGetUserData, KeysBody(keys), true, false,
         Decode(std::move(onResult), StringMap),
         std::move(onError));
}

// The data field is sent even when the map is empty, while keysToRemove appears only when there is
// something to remove. One call can therefore set some keys and remove others.
void CloudClient::UpdateUserData(CloudStringMap data, std::vector<std::string> keysToRemove, DoneHandler onDone,
                                 ErrorHandler onError) {
  Json body = {{"data", data}};
  if (!keysToRemove.empty()) body["keysToRemove"] = keysToRemove;
  Done(CloudProtocol::kUpdateUserData, std::move(body), std::move(onDone), std::move(onError));
}

void CloudClient::GetUserReadOnlyData(std::vector<std::string> keys, ResultHandler<CloudStringMap> onResult,
                                      ErrorHandler onError) {
  Submit(CloudProtocol::kGetUserReadOnlyData, KeysBody(keys), true, false,
         Decode(std::move(onResult), StringMap),
         std::move(onError));
}

void CloudClient::GetAccountInfo(ResultHandler<AccountInfo> onResult, ErrorHandler onError) {
  Submit(CloudProtocol::kGetAccountInfo, Json::object(), true, false,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           AccountInfo info{Text(data, "playerId"), Text(data, "displayName"), Text(data, "username"),
                            Integer(data, "created")};
           return [onResult, info] {
             if (onResult) onResult(info);
           };
         },
         std::move(onError));
}

void CloudClient::UpdateUserTitleDisplayName(const std::string& displayName, ResultHandler<std::string> onResult,
                                             ErrorHandler onError) {
  Submit(CloudProtocol::kUpdateUserTitleDisplayName, {{"displayName", displayName}}, true, false,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           // The name reported is the one in the answer, not the argument, so the game shows what
           // the backend returned.
           return [onResult, name = Text(data, "displayName")] {
             if (onResult) onResult(name);
           };
         },
         std::move(onError));
}

void CloudClient::ExecuteFunction(const std::string& functionName, Json parameter, bool generateEvent,
                                  ResultHandler<FunctionResult> onResult, ErrorHandler onError) {
  Json body = {{"functionName", functionName}, {"generateEvent", generateEvent}};
  // A null parameter is left out, which keeps "no parameter" apart from an empty object.
  if (!parameter.is_null()) body["functionParameter"] = std::move(parameter);
  Submit(CloudProtocol::kExecuteFunction, std::move(body), true, false,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           FunctionResult result;
           result.functionName = Text(data, "functionName");
           // The function's result is passed on as raw JSON of whatever type it has. If the field
           // is missing, functionResult keeps its default.
           if (const auto it = data.find("functionResult"); it != data.end()) result.functionResult = *it;
           if (const auto logs = data.find("logs"); logs != data.end() && logs->is_array()) {
             for (const auto& line : *logs) {
               // Log lines that are not objects are skipped. A line without data gets a null
               // there.
               if (!line.is_object()) continue;
               const auto lineData = line.find("data");
               result.logs.push_back({Text(line, "level"), Text(line, "message"),
                                      lineData != line.end() ? *lineData : Json()});
             }
           }
           return [onResult, result = std::move(result)] {
             if (onResult) onResult(result);
           };
         },
         std::move(onError));
}

void CloudClient::GetFriendsList(ResultHandler<std::vector<FriendInfo>> onResult, ErrorHandler onError) {
  Submit(CloudProtocol::kGetFriendsList, Json::object(), true, false,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           std::vector<FriendInfo> friends;
           if (const auto list = data.find("friends"); list != data.end() && list->is_array())
             for (const auto& f : *list)
               if (f.is_object()) friends.push_back({Text(f, "playerId"), Text(f, "displayName")});
           return [onResult, friends = std::move(friends)] {
             if (onResult) onResult(friends);
           };
         },
         std::move(onError));
}

void CloudClient::AddFriendById(const std::string& playerId, DoneHandler onDone, ErrorHandler onError) {
  Done(CloudProtocol::kAddFriend, {{"friendPlayerId", playerId}}, std::move(onDone), std::move(onError));
}

// The same operation as AddFriendById; the backend is told which kind of lookup is meant by the
// name of the field.
void CloudClient::AddFriendByDisplayName(const std::string& displayName, DoneHandler onDone, ErrorHandler onError) {
  Done(CloudProtocol::kAddFriend, {{"friendDisplayName", displayName}}, std::move(onDone), std::move(onError));
}

void CloudClient::RemoveFriend(const std::string& playerId, DoneHandler onDone, ErrorHandler onError) {
  Done(CloudProtocol::kRemoveFriend, {{"friendPlayerId", playerId}}, std::move(onDone), std::move(onError));
}

void CloudClient::UpdatePlayerStatistics(std::map<std::string, std::int64_t> statistics, DoneHandler onDone,
                                         ErrorHandler onError) {
  Done(CloudProtocol::kUpdatePlayerStatistics, {{"statistics", statistics}}, std::move(onDone),
       std::move(onError));
}

void CloudClient::GetPlayerStatistics(std::vector<std::string> names,
                                      ResultHandler<std::map<std::string, std::int64_t>> onResult,
                                      ErrorHandler onError) {
  Json body = Json::object();
  // As with KeysBody, an empty list leaves the field out of the body.
  if (!names.empty()) body["names"] = names;
  Submit(CloudProtocol::kGetPlayerStatistics, std::move(body), true, false,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           std::map<std::string, std::int64_t> stats;
           if (const auto it = data.find("statistics"); it != data.end() && it->is_object())
             for (const auto& [name, value] : it->items())
               if (value.is_number_integer()) stats.emplace(name, value.get<std::int64_t>());
           return [onResult, stats = std::move(stats)] {
             if (onResult) onResult(stats);
           };
         },
         std::move(onError));
}

// Start position and result count are sent unchecked. Entries decodes the answer, as it does for
// the other three leaderboard calls.
void CloudClient::GetLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                                 LeaderboardHandler onResult, ErrorHandler onError) {
  Submit(CloudProtocol::kGetLeaderboard,
         {{"statisticName", statisticName}, {"startPosition", startPosition}, {"maxResults", maxResults}}, true,
         false,
         Decode(std::move(onResult), Entries),
         std::move(onError));
}

void CloudClient::GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                             LeaderboardHandler onResult, ErrorHandler onError) {
  Submit(CloudProtocol::kGetLeaderboardAroundPlayer, {{"statisticName", statisticName}, {"maxResults", maxResults}},
         true, false,
         Decode(std::move(onResult), Entries),
         std::move(onError));
}

void CloudClient::GetFriendLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                                       LeaderboardHandler onResult, ErrorHandler onError) {
  Submit(CloudProtocol::kGetFriendLeaderboard,
         {{"statisticName", statisticName}, {"startPosition", startPosition}, {"maxResults", maxResults}}, true,
         false,
         Decode(std::move(onResult), Entries),
         std::move(onError));
}

void CloudClient::GetFriendLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                                   LeaderboardHandler onResult, ErrorHandler onError) {
  Submit(CloudProtocol::kGetFriendLeaderboardAroundPlayer,
         {{"statisticName", statisticName}, {"maxResults", maxResults}}, true, false,
         Decode(std::move(onResult), Entries),
         std::move(onError));
}

void CloudClient::ReportPlayer(const std::string& playerId, const std::string& comment, DoneHandler onDone,
                               ErrorHandler onError) {
  Done(CloudProtocol::kReportPlayer, {{"reporteeId", playerId}, {"comment", comment}}, std::move(onDone),
       std::move(onError));
}

// Ends the session on this side whether the backend agrees or not: both the decoder and the error
// handler clear it, so a timeout or lost connection also leaves the player logged out.
void CloudClient::Logout(const std::string& loginToken, DoneHandler onDone, ErrorHandler onError) {
  if (!HasSession()) {
    // With nobody logged in there is nothing to ask the backend. It counts as done, and the
    // handler still goes through Deliver like any other answer.
    if (onDone) Deliver(ReserveDelivery(), std::move(onDone));
    return;
  }
  Json body = Json::object();
  if (!loginToken.empty()) body["loginToken"] = loginToken;
  Submit(CloudProtocol::kLogout, std::move(body), true, false,
         [this, onDone = std::move(onDone)](const Json&) -> std::function<void()> {
           ClearSession();
           return [onDone] {
             if (onDone) onDone();
           };
         },
         [this, onError = std::move(onError)](const CloudError& error) {
           ClearSession();
           if (onError) onError(error);
         });
}

// The ticket goes to the game only; the client's own session ticket is not touched. A missing
// expiresAt arrives as 0.
void CloudClient::GetServiceTicket(std::string_view service, ResultHandler<ServiceTicketResult> onResult,
                                   ErrorHandler onError) {
  Submit(CloudProtocol::kGetServiceTicket, Json{{"service", std::string(service)}}, true, false,
         [onResult = std::move(onResult)](const Json& data) -> std::function<void()> {
           ServiceTicketResult result{Text(data, "ticket"), Integer(data, "expiresAt")};
           return [onResult, result] {
             if (onResult) onResult(result);
           };
         },
         std::move(onError));
}

}  // namespace services
