#pragma once

#include "backend/LoginType.h"
#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "services/cloud/CloudError.h"
#include "services/cloud/CloudTypes.h"

#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace services {
class CloudClient;
}
namespace ui {
class UILabel;
}
class UIUserAccountManager;

// The backend client manager: created in the first scene, kept across every scene change, the
// owner of the player's session with the backend. It decides the login when the first scene
// starts, logs in, fills the save store and the title-data cache before the main menu opens,
// pushes changed save keys, and keeps the game clock.
//
// Every backend request has a result and an error handler, both run on the main thread; the
// request shows the small spinner and both handlers hide it.
class CloudManager : public Singleton<CloudManager> {
 public:
  // Part of the manager's published settings, so that code naming them builds; this client
  // reads none of them.
  static constexpr int maxTries = 5;
  static constexpr int MAX_KEYS = 19;
  static constexpr int timeout = 15;
  enum class CloudAction { NOTHING = 0, LOGIN = 1, GET_SET_USER_DATA = 2 };
  struct LocalUserData {
    std::string Username;
  };

  static constexpr std::chrono::milliseconds REQUEST_TIMEOUT{1000};
  static constexpr std::chrono::milliseconds LOCKSTEP_WALL_TIMEOUT{30000};
  static constexpr int MAX_KEYS_PER_REQUEST = 18;
  static constexpr int WARN_KEYS = 20;
  static constexpr float RETRY_DELAY = 1.5f;
  // Pushes that follow each other at once because keys were queued during the previous one.
  static constexpr int MAX_CHAINED_PUSHES = 4;
  // Failed logins in a row that are repeated by themselves before only the connection notice
  // is left; the first repeat is at once, each later one waits twice as long.
  static constexpr int MAX_AUTO_RELOGINS = 5;
  // The setting holding the backend's title id.
  static constexpr std::string_view TITLE_ID_SETTING = "cloud_title_id";

  // ---- Login and session ----
  LoginType LoginChoice = LoginType::Guest;
  int Retries = 0;
  engine::Ref<engine::GameObject> AccountManager;
  engine::Ref<UIUserAccountManager> aman;
  engine::Ref<ui::UILabel> lblVer;
  bool IsLoadingScene = false;
  std::string GameServicesPlayerName;
  std::string ServerAuthCode;
  std::string GCPlayerID;
  std::string DravekId;
  bool IsBanned = false;
  std::string Email;
  services::AccountInfo TitleInfo;

  // ---- Load sequence ----
  // The title-data keys every login requests.
  std::vector<std::string> titleData;
  // Treat every existing account like a new one.
  bool removeCloudData = false;
  // The read-only "fp" value; none when the backend holds none.
  std::optional<std::string> AdsActive;
  // The required client version from title data; empty until first asked.
  static inline std::string Version;
  std::string displayName;
  std::map<std::string, std::string> userDataCache;

  // ---- Push ----
  bool isSendingData = false;
  // A retry of the push is scheduled.
  std::atomic<bool> isRetrying{false};

  CloudManager();

  // The live instance (the one kept across scenes), or nullptr; never logs.
  static CloudManager* Live();
  static bool IsBannedNow();
  // The backend connection of the process (CloudBackend); nullptr before it is set up.
  static services::CloudClient* Client();
  static std::string TitleId();

  // ---- Login (first scene) ----
  void Init();
  void CheckLogin();
  void Reconnect();
  bool GetLoginType(LoginType& type) const;
  void SetLoginType(LoginType type);
  // The e-mail login the player typed; a success keeps the backend's login token, never the
  // password, for the next start.
  void LoginUsingEmail(const std::string& email, const std::string& password, bool isReconnect);
  // The stored e-mail login, with that token. Errors are handled as the e-mail login's; a token
  // the backend no longer accepts is forgotten and the account panel opens for the password.
  void LoginUsingToken(const std::string& email, const std::string& token, bool isReconnect);
  void LoginAsGuest();
  void LoginGooglePlayCoroutine();
  void LoginGooglePlayServices();
  void LoginGameCenterCoroutine();
  void LoginGameCenter();
  void SetGameCenterIdentity(services::GameCenterLoginRequest identity);
  void LogError(const services::CloudError& error);
  void HandleError();
  void ShowErrorPopup(std::function<void()> retry);
  // The retry of the connection notice: logs in again from the start.
  std::function<void()> RetryAction();
  void ShowProgressPopup();
  void HideProgressPopup();
  void ClearLogin();
  engine::Routine AppQuit();
  void Logout() { Email.clear(); }
  bool IsPopupActive();

  // ---- Load sequence ----
  void SetNewAccount();
  void LoadExistingAccount();
  void GetAndSetTitleData(std::vector<std::string> keys, bool isNew);
  void LoadTitleData(std::vector<std::string> keys);
  // False (and the error recovery started) when the title data is missing or invalid.
  bool CacheTitleData(const std::optional<services::CloudStringMap>& map);
  void SetSettingsFromTitleData(std::string_view key, std::string_view value);
  void GetAndSetUserData(std::optional<std::vector<std::string>> keys);
  void RemoveCloudData(std::vector<std::string> keys, std::function<void()> continuation);
  void ContinueLoad();
  void GetUserAccountInfo(bool loadMenu);
  void GetAdData();
  void SetAdData(std::optional<std::string> value, int option);
  void LoadMainMenu();
  // The whole title data of the last login in the save store's JSON form; empty before it.
  static std::string TitleData();
  // Safe from any thread; none before the first login or for a missing key.
  static std::optional<std::string> GetTitleDataCached(std::string_view key);
  static int GetTitleDataAsInt(std::string_view key);
  static float GetTitleDataAsFloat(std::string_view key);
  void GetTitleData(const std::string& key, std::function<void(const std::string&)> continuation);
  void SetProfileData();
  void GetVersion();
  void SetVersion(const std::string& version);
  bool IsVersionOK();
  void ShowVersionPopup();

  // ---- Push, read-only data, clock ----
  void SendUpdateToTheCloud();
  void SetUserData(std::optional<std::vector<std::string>> keysToRemove,
                   std::vector<std::pair<std::string, std::string>> batch);
  engine::Routine RetrySendUpdate();
  void SetReadOnlyData(const std::string& key, const std::string& value);
  void GetReadOnlyData(const std::string& key, std::function<void(std::optional<std::string>, int)> continuation,
                       int option);
  // The game clock: UTC now, in whole seconds, unmoved by changes of the device's clock.
  static engine::DateTime GetServerTime();
  void CheckInternetCor(std::function<void(bool)> callback);
  engine::Routine CheckInternet(std::function<void(bool)> callback);
  void SyncTime();
  void GetUserBans();
  void HasInternet(bool hasInternet);
  void UpdatePlayerStats();
  static nlohmann::json FunctionResultToDict(const services::FunctionResult& result, const std::string& name);

  // ---- Account panel, deletion and display name ----
  void RegisterNewAccount(const std::string& name, const std::string& email, const std::string& password);
  void ResetPassword(const std::string& email);
  void DeleteAccount();
  std::string DisplayName();
  static std::string GenerateRandomName();
  void UpdatePlayerName(const std::string& name);

  // ---- Social: friends, requests, player cards, reports, leaderboards ----
  using SocialMap = std::map<std::string, std::string>;
  void RefreshSocialData();
  void AcceptFriendRequest(const std::string& id);
  void RejectFriendRequest(const std::string& id);
  void RemoveFriendRequest(const std::string& id);
  void SendFriendRequest(const std::string& id, const std::string& receiverName, const std::string& message);
  void RemoveFriend(const std::string& id);
  void AddFriendToClientAndCopy(const std::string& id);
  // Looks a player up by display name; the answer is shown in the finder. A search changes no
  // list of either player: friendship comes only through an accepted request.
  void FindFriend(const std::string& displayName);
  void FindNewlyAddedFriendByDisplayName(const std::string& name);
  void ShowPlayerCard(const std::string& playerID, const std::string& playerName);
  void GetScoreForPlayer(const std::string& playerID, SocialMap cardData);
  void ReportPlayer(const std::string& id, const std::string& comment);
  // Each shows its page on `board` (the leaderboard panel's object).
  void GetLeaderboard(engine::Ref<engine::GameObject> board, const std::string& statName, int startPos, int maxResults);
  void GetLeaderboardAroundPlayer(engine::Ref<engine::GameObject> board, const std::string& statName, int startPos,
                                  int maxResults);
  void GetFriendLeaderboard(engine::Ref<engine::GameObject> board, const std::string& statName, int startPos,
                            int maxResults);
  void GetFriendLeaderboardAroundPlayer(engine::Ref<engine::GameObject> board, const std::string& statName,
                                        int startPos, int maxResults);
  void GetLeaderboardWithPlayerData(const std::string& statName, int startPos, int maxResults);
  // "result" then "Data" of a function's answer as key -> (field -> text); none when missing.
  static std::optional<std::map<std::string, SocialMap>> FunctionResultToDict(const services::FunctionResult& result);
  static SocialMap DictByType(const services::FunctionResult& result);
  static SocialMap DictByType(const services::FunctionResult& result, const std::string& prefix);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Runs the handler only while this manager lives.
  template <class... Args>
  std::function<void(Args...)> Guard(std::type_identity_t<std::function<void(CloudManager&, Args...)>> handler);
  void PrepareFirstScene();
  void ConfigureClient();
  bool HasSession() const;
  void OnLoginSucceeded(const services::LoginResult& result, LoginType type, bool deactivatePanel);
  void RememberEmailLogin(const std::string& email, const services::LoginResult& result);
  void EmailLoginFailed(const services::CloudError& error, const std::string& email, bool isReconnect);
  void ShowBan();
  void RetryFromNotice();
  void ScheduleRelogin(std::function<void()> relogin);
  engine::Routine ReloginLater(float seconds, std::function<void()> relogin);
  void ShowAccountPanelLogin();
  void ShowPanelError(const std::string& text);
  void ScheduleRetrySend();
  void AfterPushSucceeded();
  void RequeueKeys(const std::vector<std::pair<std::string, std::string>>& batch);
  std::string Redact(std::string text) const;
  static void SetTitleDataText(std::string text);

  int autoRelogins_ = 0;
  // Answers of calls made before a deletion are dropped; errors after it reload nothing.
  int accountDeletions_ = 0;
  bool accountDeleted_ = false;
  bool reloginPending_ = false;
  // Secrets of the requests in flight, kept only to keep them out of the error log.
  std::vector<std::string> secrets_;
  services::GameCenterLoginRequest gameCenterIdentity_;
  // The identity above went to the backend, which will not take its signature again.
  bool gameCenterIdentitySent_ = false;
  int chainedSends_ = 0;

  // ---- Social ----
  void ProcessRequests(const SocialMap& data);
  void UpdateFriendLists(const SocialMap& data);
  void ProcessFriends(const std::vector<services::FriendInfo>& records, const SocialMap& data);
  void ShowFriendsSynced(const SocialMap& data);
  void ClientAddFriend(const std::string& id);
  void ClientRemoveFriend(const std::string& id);
  // Friend-list reads and social-data refreshes are numbered as they go out, so an answer older
  // than one already applied never replaces it.
  std::uint64_t socialSeq_ = 0;
  std::uint64_t socialAppliedSeq_ = 0;
  std::uint64_t friendsAppliedSeq_ = 0;
  // Completions (addFriend, removeFriend) under way, by the other player's id, so a refresh
  // that sees the same entry again does not start them twice.
  std::vector<std::string> friendOpsInFlight_;
  // Runs a friend-list function for one player id behind the progress popup, keeping the id in
  // flight until its answer; onDone runs on success.
  void RunFriendOperation(const std::string& id, const char* function, const char* idKey,
                          std::function<void(CloudManager&)> onDone);
};
