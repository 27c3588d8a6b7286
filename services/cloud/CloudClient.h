#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/cloud/CloudError.h"
#include "services/cloud/CloudTypes.h"

namespace httplib {
class Client;
}

namespace services {

// Client of the game backend. Every call returns at once; its request runs on a small pool
// of background threads and exactly one of its two handlers runs later, through the poster
// given at construction (the game passes its main-thread queue). Without a poster the
// handlers wait in an internal queue until Poll() runs them on the calling thread.
// A request that has not been answered within the time-out fails with ServiceUnavailable;
// a late answer is then dropped. The session ticket of the last login lives only in memory.
// Handlers of calls still open when the client is destroyed never run.
class CloudClient {
 public:
  using Poster = std::function<void(std::function<void()>)>;
  template <class T>
  using ResultHandler = std::function<void(const T&)>;
  using DoneHandler = std::function<void()>;
  using ErrorHandler = std::function<void(const CloudError&)>;

  // `baseUrl` such as "http://127.0.0.1:8080".
  explicit CloudClient(std::string baseUrl, Poster poster = {}, int workerThreads = 2);
  ~CloudClient();
  CloudClient(const CloudClient&) = delete;
  CloudClient& operator=(const CloudClient&) = delete;

  // Called on the calling thread as each call is made; the poster it returns carries that
  // call's handler home instead of the one given at construction. The game reserves the
  // frame its answer lands in this way.
  using Reserver = std::function<Poster()>;
  void SetReserver(Reserver reserver);
  // One call at a time, in the order made, so that the backend sees them in the same order
  // on every run.
  void SetSerial(bool serial);

  void SetTitleId(std::string titleId);
  void SetRequestTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds RequestTimeout() const;

  bool HasSession() const;
  // The player of the current session; empty without one.
  std::string PlayerId() const;
  void ClearSession();

  // Runs the handlers queued so far when no poster was given; returns how many ran.
  int Poll();

  // Logins. Each success replaces the session.
  void LoginWithEmail(const std::string& email, const std::string& password,
                      ResultHandler<LoginResult> onResult, ErrorHandler onError);
  // With `remember` the result also holds a login token for LoginWithLoginToken, a secret to
  // keep only where the password would have been kept.
  void LoginWithEmail(const std::string& email, const std::string& password, bool remember,
                      ResultHandler<LoginResult> onResult, ErrorHandler onError);
  // Answers as the e-mail login does; a token that is unknown, expired or revoked (by a new
  // password) fails with InvalidEmailOrPassword, an e-mail without an account with AccountNotFound.
  void LoginWithLoginToken(const std::string& email, const std::string& loginToken,
                           ResultHandler<LoginResult> onResult, ErrorHandler onError);
  void LoginWithCustomId(const std::string& customId, bool createAccount,
                         ResultHandler<LoginResult> onResult, ErrorHandler onError);
  void LoginWithGoogleServerAuthCode(const std::string& serverAuthCode, bool createAccount,
                                     ResultHandler<LoginResult> onResult, ErrorHandler onError);
  void LoginWithGameCenter(const GameCenterLoginRequest& identity, bool createAccount,
                           ResultHandler<LoginResult> onResult, ErrorHandler onError);
  // The display name is also the account's user name.
  void Register(const std::string& displayName, const std::string& email, const std::string& password,
                ResultHandler<LoginResult> onResult, ErrorHandler onError);
  void Register(const std::string& displayName, const std::string& email, const std::string& password,
                bool remember, ResultHandler<LoginResult> onResult, ErrorHandler onError);
  void SendAccountRecoveryEmail(const std::string& email, DoneHandler onDone, ErrorHandler onError);

  // Data. An empty key list asks for every key.
  void GetTitleData(std::vector<std::string> keys, ResultHandler<CloudStringMap> onResult,
                    ErrorHandler onError);
  void GetUserData(std::vector<std::string> keys, ResultHandler<CloudStringMap> onResult,
                   ErrorHandler onError);
  void UpdateUserData(CloudStringMap data, std::vector<std::string> keysToRemove, DoneHandler onDone,
                      ErrorHandler onError);
  void GetUserReadOnlyData(std::vector<std::string> keys, ResultHandler<CloudStringMap> onResult,
                           ErrorHandler onError);
  void GetAccountInfo(ResultHandler<AccountInfo> onResult, ErrorHandler onError);
  // Answers the display name now in force.
  void UpdateUserTitleDisplayName(const std::string& displayName, ResultHandler<std::string> onResult,
                                  ErrorHandler onError);

  void ExecuteFunction(const std::string& functionName, nlohmann::json parameter, bool generateEvent,
                       ResultHandler<FunctionResult> onResult, ErrorHandler onError);

  // The backend friend list.
  void GetFriendsList(ResultHandler<std::vector<FriendInfo>> onResult, ErrorHandler onError);
  void AddFriendById(const std::string& playerId, DoneHandler onDone, ErrorHandler onError);
  void AddFriendByDisplayName(const std::string& displayName, DoneHandler onDone, ErrorHandler onError);
  void RemoveFriend(const std::string& playerId, DoneHandler onDone, ErrorHandler onError);

  void UpdatePlayerStatistics(std::map<std::string, std::int64_t> statistics, DoneHandler onDone,
                              ErrorHandler onError);
  void GetPlayerStatistics(std::vector<std::string> names,
                           ResultHandler<std::map<std::string, std::int64_t>> onResult,
                           ErrorHandler onError);
  using LeaderboardHandler = ResultHandler<std::vector<LeaderboardEntry>>;
  void GetLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                      LeaderboardHandler onResult, ErrorHandler onError);
  void GetLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                  LeaderboardHandler onResult, ErrorHandler onError);
  void GetFriendLeaderboard(const std::string& statisticName, int startPosition, int maxResults,
                            LeaderboardHandler onResult, ErrorHandler onError);
  void GetFriendLeaderboardAroundPlayer(const std::string& statisticName, int maxResults,
                                        LeaderboardHandler onResult, ErrorHandler onError);

  void ReportPlayer(const std::string& playerId, const std::string& comment, DoneHandler onDone,
                    ErrorHandler onError);

  // Ends the session on the backend (and the remembered login `loginToken`, when given) and
  // here, whatever the backend answers.
  void Logout(const std::string& loginToken, DoneHandler onDone, ErrorHandler onError);

  // A signed, short-lived ticket for one service ("rooms" or "chat"), naming the current
  // display name; a connection renews it before `expiresAt`.
  void GetServiceTicket(std::string_view service, ResultHandler<ServiceTicketResult> onResult, ErrorHandler onError);

 private:
  // Runs on a worker with the answer's "data"; returns what to post to the game.
  using Decoder = std::function<std::function<void()>(const nlohmann::json& data)>;
  struct Call;

  void Submit(std::string_view operation, nlohmann::json body, bool needsSession, bool isLogin,
              Decoder decode, ErrorHandler onError);
  Poster ReserveDelivery();
  void Deliver(const Poster& delivery, std::function<void()> callback);
  void FailLater(const Poster& delivery, ErrorHandler onError, CloudError error);
  void WorkerLoop(std::size_t slot);
  void TimerLoop();
  void Execute(const std::shared_ptr<Call>& call, httplib::Client& http);

  void Login(std::string_view operation, nlohmann::json body, ResultHandler<LoginResult> onResult,
             ErrorHandler onError);
  void Done(std::string_view operation, nlohmann::json body, DoneHandler onDone, ErrorHandler onError);

  const std::string baseUrl_;
  Poster poster_;
  std::mutex reserverMutex_;
  Reserver reserver_;
  std::atomic<bool> serial_{false};
  // Handed to the poster with each handler, which runs only while the client lives.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

  mutable std::mutex sessionMutex_;
  std::string sessionTicket_;
  std::string sessionPlayerId_;
  std::string titleId_;
  std::atomic<std::int64_t> timeoutMs_{1000};

  std::mutex queueMutex_;
  std::condition_variable queueCv_;
  std::deque<std::shared_ptr<Call>> queue_;
  std::multimap<std::chrono::steady_clock::time_point, std::shared_ptr<Call>> deadlines_;
  std::condition_variable timerCv_;
  bool stopping_ = false;

  std::mutex pollMutex_;
  std::deque<std::function<void()>> pollQueue_;

  std::vector<std::unique_ptr<httplib::Client>> httpClients_;
  std::vector<std::thread> workers_;
  std::thread timer_;
};

}  // namespace services
