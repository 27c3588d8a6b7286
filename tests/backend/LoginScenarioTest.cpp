/*
 * Takes the client through its login methods (guest, e-mail, remembered token, Google, Game
 * Center) and through the ways they fail: refused, banned or without a backend. Accounts and
 * stored login values are prepared before StartClient, which acts on them; the test then waits for
 * the panel, a notice or the settled menu. A restart is StopClient followed by StartClient on the
 * same folder, so the preferences carry over while engine and log are new. Where the number of
 * attempts matters, the proxy or the error log counts them.
 */
#include "tests/backend/BackendScenario.h"

#include "backend/LoginManager.h"
#include "services/cloud/server/PasswordHasher.h"
#include "services/signin/GameServicesSignIn.h"

#include <sqlite3.h>

#include <fstream>
#include <sstream>

namespace backend_test {
namespace {

using LoginScenario = BackendScenario;

// Read as binary, so that a search sees the bytes exactly as stored. A file that cannot be opened
// gives an empty text.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(LoginScenario, FirstStartOpensThePanelAndANewGuestGetsTheCatalogueAndTheDataVersion) {
  StartBackend();
  // A device without an identifier: the guest id is generated, stored and never logged.
  engine::Application::SetMachineId("");
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("AccountManager/cont/Login"); }));
  EXPECT_FALSE(Shown("AccountManager/cont/Create"));

  ASSERT_TRUE(ui_->Click("btnGuest"));
  EXPECT_EQ(Label("lblPopupWarn"), LocMan::Get("UI_CREATE_ACC_GUEST_WARN"));
  ASSERT_TRUE(ui_->Click("btnPlayGuest"));
  ASSERT_TRUE(ReachMenu());

  EXPECT_EQ(Pref("login_type"), "Guest");
  const std::string guestId = Pref("guest_id");
  ASSERT_FALSE(guestId.empty());
  EXPECT_FALSE(Logs().Contains(guestId));
  EXPECT_EQ(AnalyticsManager::SentEvents(), std::vector<std::string>{"PlayGuest"});

  const auto inventory = CloudManager::GetTitleDataCached("inventory_new");
  ASSERT_TRUE(inventory);
  auto raw = RawClient();
  // Succeeds only if the account exists under the stored id, as LoginGuest does not create one
  // here.
  ASSERT_EQ(LoginGuest(*raw, guestId), 0);
  const auto data = UserData(*raw);
  EXPECT_EQ(data.at("upg"), "1.32");
  EXPECT_EQ(data.count("inventory"), 1u) << "the catalogue, as the player record saved it, reached the backend";
  EXPECT_FALSE(data.at("date_join").empty());
  EXPECT_EQ(TitleKeys::CachedHP, 100);
  EXPECT_TRUE(TitleKeys::CachedSpawnEnemies && !TitleKeys::CachedSpawnEnemies->empty());
  EXPECT_TRUE(TitleKeys::EnemyNumbers && TitleKeys::EnemyNumbers->contains(Difficulty::MEDIUM));
}

struct VersionCase {
  const char* what;
  // Without a value the backend's copy has no "upg" at all, which has to count as a change of
  // version.
  std::optional<std::string> storedUpg;
  bool dropped;
};

// The rows share one backend, folder and guest. In each, a first run brings the account to a
// settled state, the backend's copy is changed while no client runs, and a second run has to load
// it.
TEST_F(LoginScenario, SecondStartLoadsTheAccountAndADataVersionChangeDropsTheListedKeys) {
  const VersionCase cases[] = {
      {"same version", "1.32", false},
      {"older version", "1.31", true},
      {"no version", std::nullopt, true},
  };
  StartBackend();
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetPref("login_type", "Guest");
    StartClient();
    ASSERT_TRUE(ReachMenu());
    StopClient();

    // Between the runs the backend's copy of the player changes.
    auto raw = RawClient();
    ASSERT_EQ(LoginGuest(*raw, engine::Application::deviceUniqueIdentifier()), 0);
    // "upg" is removed for every row and written back only if the row has one, so the row without
    // a version really finds none.
    SetUserData(*raw, {{"quests", "q"}, {"cur_char", "1"}, {"cash", "777"}}, {"upg"});
    if (c.storedUpg) SetUserData(*raw, {{"upg", *c.storedUpg}});
    // These are static and outlive the client, so they are put back by hand to what a new process
    // would start with.
    Upgrade::IsUpgradingQuests = false;
    Upgrade::IsUpgradingAchivs = false;

    StartClient();
    ASSERT_TRUE(ReachMenu());
    EXPECT_TRUE(Logs().Contains("(Existing account)"));
    // Holds for all rows: whatever version was stored, the load ends at the current one.
    EXPECT_EQ(SaveManager::GetString("upg", ""), "1.32");
    // The menu builds a quest list anew whenever the stored one is gone or unreadable, so only
    // the load's own drop tells the two apart for "quests".
    EXPECT_EQ(SaveManager::HasKey("cur_char"), !c.dropped);
    EXPECT_EQ(Logs().Contains("GetAndSetUserData: upgrading removing key quests"), c.dropped);
    const auto data = UserData(*raw);
    EXPECT_EQ(data.at("upg"), "1.32");
    // "cash" is not among the listed keys, so it must survive a version change as well.
    EXPECT_EQ(data.count("cash"), 1u);
    StopClient();
  }
}

TEST_F(LoginScenario, EmailLoginRemembersALoginTokenAndNeverThePassword) {
  StartBackend();
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  const std::string password = "Correct-Horse-9";
  Register("Alice", "alice@example.com", password);
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("AccountManager/cont/Login"); }));
  // The blanks around the address are typed on purpose; Email and the stored address below must
  // come without them.
  ASSERT_TRUE(ui_->Type("loginEmail", " alice@example.com "));
  ASSERT_TRUE(ui_->Type("loginPass", password));
  ASSERT_TRUE(ui_->Click("btnLogin"));
  ASSERT_TRUE(ReachMenu());
  EXPECT_EQ(Cloud()->Email, "alice@example.com");
  EXPECT_EQ(Cloud()->displayName, "Alice");
  EXPECT_EQ(Pref("login_type"), "Login");
  EXPECT_EQ(Pref("log_email"), "alice@example.com");
  const std::string token = Pref("log_pass");
  EXPECT_FALSE(token.empty());
  for (const char* key : {"login_type", "log_email", "log_pass", "guest_id"})
    EXPECT_NE(Pref(key), password) << "the password is not stored at all, not even obscured: " << key;
  EXPECT_FALSE(Logs().Contains(password));
  EXPECT_FALSE(Logs().Contains(token));
  StopClient();
  // Values are stored obscured, so neither the token nor even the address may appear in the file
  // as plain text.
  const std::string prefs = FileText(engine::Application::persistentDataPath() / "prefs.json");
  EXPECT_EQ(prefs.find(password), std::string::npos);
  EXPECT_EQ(prefs.find(token), std::string::npos);
  EXPECT_EQ(prefs.find("alice@example.com"), std::string::npos);

  // The next start logs in by itself with the token, and so does a reconnect.
  const int emailLogins = proxy_->Calls("LoginWithEmail");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  EXPECT_FALSE(Shown("AccountManager"));
  EXPECT_TRUE(Logs().Contains("(Existing account)"));
  EXPECT_EQ(proxy_->Calls("LoginWithLoginToken"), 1);
  EXPECT_EQ(proxy_->Calls("LoginWithEmail"), emailLogins);
  EXPECT_EQ(Cloud()->Email, "alice@example.com");
  // A backend error outside the first scene goes back to it, where the session leads to a
  // reconnect by the stored method.
  ASSERT_TRUE(driver_->LoadScene("LoadMainScene"));
  ASSERT_TRUE(ReachMenu());
  EXPECT_EQ(proxy_->Calls("LoginWithLoginToken"), 2);
  EXPECT_FALSE(Logs().Contains(token));

  // Logging out forgets it.
  Cloud()->ClearLogin();
  EXPECT_TRUE(Pref("log_pass").empty());
  EXPECT_TRUE(Pref("log_email").empty());
  EXPECT_TRUE(Pref("login_type").empty());
}

// The remembered login on a backend whose clock the test moves.
class RememberedLoginScenario : public BackendScenario {
 protected:
  // The clock is part of the settings and so has to be set before Start. The backend reads clock_
  // from its own threads; clock_ is destroyed before the base's backend_, so the backend must have
  // been stopped by then, as TearDown does.
  void StartBackendWithClock() {
    settings_ = ServerSettings();
    settings_.clock = [this] { return clock_.load(); };
    std::string error;
    ASSERT_TRUE(backend_.Start(settings_, error)) << error;
  }
  // Writes a new hash straight into the running backend's database, made with the same costs the
  // backend uses. The address must be given in the form kept in email_key, because an update that
  // matches no row also ends in SQLITE_DONE.
  void ChangePassword(const std::string& email, const std::string& password) {
    services::PasswordHasher hasher(settings_.passwordOpsLimit, settings_.passwordMemLimit, 1);
    const std::string hash = hasher.Hash(password);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(settings_.databasePath.c_str(), &db), SQLITE_OK);
    // The backend may be using the database at this moment; a lock is waited for up to 5 seconds
    // instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "UPDATE accounts SET password_hash = ? WHERE email_key = ?", -1, &statement, nullptr);
    // Parameters count from 1, and SQLITE_TRANSIENT lets SQLite make its own copy of the text.
    sqlite3_bind_text(statement, 1, hash.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, email.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }

  // Seconds since the epoch, starting at the real time; atomic because the test moves it while
  // backend threads read it.
  std::atomic<std::int64_t> clock_{std::chrono::duration_cast<std::chrono::seconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count()};
};

// All rows run on one backend and their effects add up: the clock stays moved after "expired", and
// the last row leaves the account with another password.
TEST_F(RememberedLoginScenario, ARefusedTokenIsForgottenAndThePanelAsksForThePassword) {
  StartBackendWithClock();
  std::string password = "Correct-Horse-9";
  Register("Alice", "alice@example.com", password);
  enum class Refusal { Unknown, Expired, Revoked };
  const struct {
    const char* what;
    Refusal refusal;
  } cases[] = {{"unknown", Refusal::Unknown}, {"expired", Refusal::Expired}, {"revoked by a new password", Refusal::Revoked}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh token for each row, taken at the current clock with the current password, so that
    // the row's own change is the only reason for its refusal.
    std::string token = RememberedToken("alice@example.com", password);
    switch (c.refusal) {
      case Refusal::Unknown: token = "a-token-the-backend-never-gave"; break;
      // One second past the end: with a lifetime of 100 a token given at 1000 is tried at 1101.
      case Refusal::Expired: clock_ += settings_.loginTokenLifetimeSeconds + 1; break;
      case Refusal::Revoked:
        // The variable changes along with the database, since the login through the panel further
        // down must use the new password.
        password = "Another-Horse-9";
        ChangePassword("alice@example.com", password);
        break;
    }
    SetPref("login_type", "Login");
    SetPref("log_email", "alice@example.com");
    SetPref("log_pass", token);
    StartClient();
    // As a refused password: the panel's error and the connection notice; and the panel is open
    // on its Login view, since only the password can log in now.
    ASSERT_TRUE(RunUntil([&] { return Shown("ConnectionNotice"); }));
    EXPECT_TRUE(Shown("AccountManager/cont/Login"));
    EXPECT_TRUE(Shown("AccountManager/Popup"));
    EXPECT_EQ(Label("lblPopupMessage"), LocMan::Get("UI_ACCOUNT_INVALID_PASS_EMAIL"));
    EXPECT_FALSE(CloudManager::Client()->HasSession());
    EXPECT_TRUE(Pref("log_pass").empty()) << "a dead token is not kept";
    EXPECT_EQ(Pref("log_email"), "alice@example.com");
    EXPECT_FALSE(Logs().Contains(token));

    ASSERT_TRUE(ui_->Click("btnPopupClose"));
    ASSERT_TRUE(ui_->Type("loginEmail", "alice@example.com"));
    ASSERT_TRUE(ui_->Type("loginPass", password));
    ASSERT_TRUE(ui_->Click("btnLogin"));
    ASSERT_TRUE(ReachMenu());
    EXPECT_FALSE(Pref("log_pass").empty());
    // The login by password has to bring a new token; the refused one must not come back.
    EXPECT_NE(Pref("log_pass"), token);
    EXPECT_NE(Pref("log_pass"), password);
    StopClient();
  }
}

TEST_F(LoginScenario, WrongPasswordShowsThePanelErrorAndTheConnectionNotice) {
  StartBackend();
  Register("Alice", "alice@example.com", "Correct-Horse-9");
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("AccountManager/cont/Login"); }));
  ASSERT_TRUE(ui_->Type("loginEmail", "alice@example.com"));
  ASSERT_TRUE(ui_->Type("loginPass", "Wrong-Horse-1"));
  ASSERT_TRUE(ui_->Click("btnLogin"));
  ASSERT_TRUE(RunUntil([&] { return Shown("ConnectionNotice"); }));
  EXPECT_TRUE(Shown("AccountManager/Popup"));
  EXPECT_EQ(Label("lblPopupMessage"), LocMan::Get("UI_ACCOUNT_INVALID_PASS_EMAIL"));
  EXPECT_EQ(Label("ConnectionNotice/lblTitle"), LocMan::Get("UI_TITLE_CONNECTION_FAILED"));
  EXPECT_FALSE(CloudManager::Client()->HasSession());
  EXPECT_TRUE(Pref("log_pass").empty()) << "a refused password is not remembered";
  EXPECT_FALSE(Logs().Contains("Wrong-Horse-1"));

  // An unknown account names the e-mail.
  ASSERT_TRUE(ui_->Click("btnPopupClose"));
  ASSERT_TRUE(ui_->Type("loginEmail", "nobody@example.com"));
  ASSERT_TRUE(ui_->Click("btnLogin"));
  ASSERT_TRUE(RunUntil([&] { return Shown("AccountManager/Popup"); }));
  EXPECT_NE(Label("lblPopupMessage").find("nobody@example.com"), std::string::npos);
}

TEST_F(LoginScenario, ABannedAccountGetsTheBanNoticeWhoseOkQuits) {
  StartBackend();
  const std::string mallory = Register("Mallory", "mallory@example.com", "Correct-Horse-9");
  // Taken before the ban, since a banned account could no longer log in to get one.
  const std::string token = RememberedToken("mallory@example.com", "Correct-Horse-9");
  Ban(mallory);
  // No login type is stored here: address and token are enough for the client to log in by itself.
  SetPref("log_email", "mallory@example.com");
  SetPref("log_pass", token);
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("PopupNotice"); }));
  EXPECT_TRUE(Cloud()->IsBanned);
  EXPECT_EQ(Label("PopupNotice/lblTitle"), LocMan::Get("UI_BANNED"));
  EXPECT_FALSE(Shown("ConnectionNotice")) << "nothing retries a ban";
  ASSERT_TRUE(ui_->Click("PopupNotice/btnPositive"));
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(LoginScenario, ABanFromTheGameServicesIsABanEvenAfterManyFailedLogins) {
  StartBackend();
  SetPref("login_type", "Google");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  // The first run creates the account through the Google login; its id is needed for the ban.
  const std::string playerId = Cloud()->DravekId;
  ASSERT_FALSE(playerId.empty());
  Ban(playerId);

  // Six refused logins in a row leave the connection notice; the ban still wins after them.
  StopClient();
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  // The new proxy starts counting at zero, so calls 1 to 6 fail without reaching the backend. The
  // 7th, made by the notice's button, is the first to learn of the ban.
  proxy_->FailNth("LoginWithGoogleServerAuthCode", 1, 6);
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Cloud()->Retries >= 6 && Shown("ConnectionNotice"); }));
  EXPECT_EQ(proxy_->Calls("LoginWithGoogleServerAuthCode"), 6);
  ASSERT_TRUE(ui_->Click("ConnectionNotice/btnPositive"));
  ASSERT_TRUE(RunUntil([&] { return Cloud()->IsBanned; }));
  // The count is not set back by the button, so the ban has to be recognised while it is already
  // past the limit.
  EXPECT_GT(Cloud()->Retries, 6);
  EXPECT_TRUE(Shown("PopupNotice"));
  EXPECT_EQ(Label("PopupNotice/lblTitle"), LocMan::Get("UI_BANNED"));
}

TEST_F(LoginScenario, BackendDownShowsTheConnectionNoticeRetriesBoundedAndTheRetryButtonLogsIn) {
  StartBackend();
  // Address and port are noted while the backend runs; the client keeps this address, so the later
  // restart has to use the same port.
  const std::string url = BackendUrl();
  const int port = backend_.Port();
  backend_.Stop();
  SetPref("login_type", "Guest");
  StartClient(url);
  ASSERT_TRUE(RunUntil([&] { return Shown("ConnectionNotice"); }));
  EXPECT_EQ(Label("ConnectionNotice/lblMessage"), LocMan::Get("UI_MSG_CLOUD_CONN_FAILED"));
  // The automatic repeats wait longer each time and then stop.
  ASSERT_TRUE(RunUntil([&] { return Logs().Contains("waiting for the player to retry"); }));
  const int failures = Logs().Count("CLOUD ERROR");
  // The first login plus one error for each automatic repeat: a limit of 5 gives 6.
  EXPECT_EQ(failures, CloudManager::MAX_AUTO_RELOGINS + 1);
  // At 60 frames to a second of game time this is 2400 frames, far more than the longest wait
  // between repeats.
  driver_->Frames(60 * 40);
  EXPECT_EQ(Logs().Count("CLOUD ERROR"), failures) << "nothing repeats in forty seconds of game time";

  // A copy with only the port changed, so the restarted backend works on the same database.
  services::CloudServerSettings again = settings_;
  again.port = port;
  std::string error;
  ASSERT_TRUE(backend_.Start(again, error)) << error;
  ASSERT_TRUE(Shown("ConnectionNotice"));
  ASSERT_TRUE(ui_->Click("ConnectionNotice/btnPositive"));
  ASSERT_TRUE(ReachMenu());
}

}  // namespace
}  // namespace backend_test

namespace backend_test {
namespace {

// The first run uses the platform the test starts on and the second one iOS. The stored login type
// stays in the preferences between them, so the second start tries the same method without being
// told again.
TEST_F(BackendScenario, TheGameCentreLogsInOnIosAndFailsWithItsNoticeElsewhere) {
  StartBackend();
  SetPref("login_type", "GameCenter");
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("PopupNotice"); }));
  EXPECT_EQ(Label("PopupNotice/lblMessage"), LocMan::Get("UI_AUTH_GC_FAIL"));
  EXPECT_TRUE(Logs().Contains("GameCenter authentication is only available for iOS"));
  StopClient();

  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  StartClient();
  ASSERT_TRUE(ReachMenu());
  EXPECT_EQ(proxy_->Calls("LoginWithGameCenter"), 1);

  // A push answered after the client's time-out sends the game back to the first scene, which
  // logs in again; the backend has used the first signature, so the repeat needs a new one.
  proxy_->HoldNth("UpdateUserData", 1);
  SaveManager::SetString("late", "1");
  Cloud()->SendUpdateToTheCloud();
  // Waits for the effect instead of a fixed time: a second login can only come once the client has
  // given up on the held push.
  ASSERT_TRUE(RunUntil([&] { return proxy_->Calls("LoginWithGameCenter") >= 2; }));
  proxy_->Release();
  ASSERT_TRUE(ReachMenu());
  // Still two after the menu is reached, so the repeated login was accepted the first time.
  EXPECT_EQ(proxy_->Calls("LoginWithGameCenter"), 2);
  EXPECT_FALSE(Cloud()->GCPlayerID.empty());
  EXPECT_FALSE(Logs().Contains("signature"));
}

}  // namespace
}  // namespace backend_test

namespace backend_test {
namespace {

TEST_F(BackendScenario, RefusedGameServicesCodesAreTriedAgainOnlyAFewTimesThenTheNoticeIsLeft) {
  settings_ = ServerSettings();
  // The backend checks the codes with a secret other than the one they are made with, so it
  // refuses each of them and no repeat can succeed.
  settings_.gameServicesSecret = "another-secret-than-the-devices";
  std::string error;
  ASSERT_TRUE(backend_.Start(settings_, error)) << error;
  SetPref("login_type", "Google");
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("ConnectionNotice") && Cloud()->Retries >= 6; }));
  // Each refusal up to the sixth is logged and repeated; the sixth leaves the notice.
  const int refusals = Logs().Count("CLOUD ERROR: InvalidGoogleToken");
  // Retries has reached six, yet the error stands in the log five times: the last refusal shows
  // the notice without writing this line.
  EXPECT_EQ(refusals, 5);
  driver_->Frames(60 * 40);
  EXPECT_EQ(Logs().Count("CLOUD ERROR: InvalidGoogleToken"), refusals) << "the repeats have stopped";
  EXPECT_TRUE(Shown("ConnectionNotice"));
  EXPECT_FALSE(Logs().Contains("Err data"));
}

}  // namespace
}  // namespace backend_test
