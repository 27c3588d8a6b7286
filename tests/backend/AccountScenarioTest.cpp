/*
 * Drives the account panel, account deletion and name changes of a running client against a real
 * backend, and checks the version gate with an engine alone. A scenario starts the backend first
 * and prepares accounts or a stored login before the client, because the stored login decides
 * whether the start leads to the panel or to the menu. Results are then read from three sides:
 * what the interface shows, what the preferences and the save store hold, and what a second client
 * finds on the backend.
 */
#include "tests/backend/BackendScenario.h"

#include "core/player/UserInfo.h"
#include "ui/UIInput.h"

namespace backend_test {
namespace {

using AccountScenario = BackendScenario;

// One wrong input and what it must lead to. An empty `contains` is found in any text, so such a
// row checks the message alone.
struct RegistrationCase {
  // More than a label for the trace: the test compares it with "e-mail taken" to pick the one row
  // whose input gets as far as the backend.
  const char* what;
  const char* name;
  const char* email;
  const char* password;
  const char* key;        // the panel's message, or the notice's for a reserved character
  const char* contains;   // a part of the shown text that names the input
  // Differs from `name` in one row: the input keeps 15 characters, so the 16 letters A to P are
  // held without the P, and the too-long message is still expected.
  const char* nameAfter;  // what the name input holds afterwards
};

// The rows share one client, and each leaves the Create view open for the next. The "e-mail taken"
// row has to stay last, since its refusal opens the Login view and a row after it would start from
// there.
TEST_F(AccountScenario, RegistrationChecksStopAtTheFirstFailureAndTheBackendsCodesNameTheField) {
  StartBackend();
  Register("Taken", "taken@example.com", "Correct-Horse-9");
  StartClient();
  ASSERT_TRUE(RunUntil([&] { return Shown("AccountManager/cont/Login"); }));
  ASSERT_TRUE(ui_->Click("btnToCreate"));
  ASSERT_TRUE(Shown("AccountManager/cont/Create"));
  EXPECT_FALSE(Shown("AccountManager/cont/Login"));

  const RegistrationCase cases[] = {
      {"no @", "Walker", "walker.example.com", "Correct-Horse-9", "UI_CREATE_ACC_ERR_EMAIL_WRONG",
       "walker.example.com", "Walker"},
      {"six-character password", "Walker", "walker@example.com", "abcdef", "UI_CREATE_ACC_ERR_PASS_SHORT", "", "Walker"},
      {"16 characters", "ABCDEFGHIJKLMNOP", "walker@example.com", "abcdefg", "UI_MSG_NAME_TOO_LONG", "",
       "ABCDEFGHIJKLMNO"},
      {"two characters", "Al", "walker@example.com", "abcdefg", "UI_MSG_NAME_TOO_SHORT", "", "Al"},
      {"starts with a number", "123abc", "walker@example.com", "abcdefg", "UI_MSG_NAME_NUMBERS", "", "123abc"},
      {"starts with a number too", "007x", "walker@example.com", "abcdefg", "UI_MSG_NAME_NUMBERS", "", "007x"},
      {"reserved character", "Ab{c", "walker@example.com", "abcdefg", "UI_MSG_NAME_INVALID", "Ab{c", "Ab{c"},
      {"e-mail taken", "Walker", "taken@example.com", "abcdefg", "UI_CREATE_ACC_ERR_EMAIL", "taken@example.com",
       "Walker"},
  };
  for (const RegistrationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The log keeps the errors of the whole run, so a row counts only what it added itself.
    const int before = Logs().Count("CLOUD ERROR");
    ASSERT_TRUE(ui_->Type("createName", c.name));
    ASSERT_TRUE(ui_->Type("createEmail", c.email));
    ASSERT_TRUE(ui_->Type("createPass", c.password));
    ASSERT_TRUE(ui_->Click("btnRegister"));
    const bool notice = std::string(c.key) == "UI_MSG_NAME_INVALID";
    const std::string shown = notice ? "PopupNotice" : "AccountManager/Popup";
    ASSERT_TRUE(RunUntil([&] { return Shown(shown); }));
    const std::string text = Label(notice ? "PopupNotice/lblMessage" : "lblPopupMessage");
    const std::string expected = LocMan::Get(c.key);
    // A message with a placeholder is compared up to its first brace, where the input is filled
    // in. Without a brace find gives npos and both sides are compared whole.
    EXPECT_EQ(text.substr(0, expected.find('{')), expected.substr(0, expected.find('{')));
    EXPECT_NE(text.find(c.contains), std::string::npos) << text;
    EXPECT_EQ(ui_->driver().Find("createName")->GetComponent<ui::UIInput>()->value(), c.nameAfter);
    const bool sent = std::string(c.what) == "e-mail taken";
    EXPECT_EQ(Logs().Count("CLOUD ERROR") - before, sent ? 1 : 0) << "only the backend's refusal reaches it";
    if (notice)
      ASSERT_TRUE(ui_->Click("PopupNotice/btnPositive"));
    else
      ASSERT_TRUE(ui_->Click("btnPopupClose"));
    // The next row waits for a popup of the same name, and would take this one for its own if it
    // were still open.
    ASSERT_TRUE(RunUntil([&] { return !Shown(shown); }));
  }

  // The backend's refusal went through the error handler, which with no stored login opens the
  // panel's Login view again.
  EXPECT_TRUE(Shown("AccountManager/cont/Login"));
  ASSERT_TRUE(ui_->Click("btnToCreate"));
  // The cut name passes; abc123 is a name, not a number.
  ASSERT_TRUE(ui_->Type("createName", "abc123"));
  ASSERT_TRUE(ui_->Type("createEmail", "walker@example.com"));
  ASSERT_TRUE(ui_->Type("createPass", "abcdefg"));
  ASSERT_TRUE(ui_->Click("btnRegister"));
  ASSERT_TRUE(ReachMenu());
  EXPECT_EQ(Cloud()->displayName, "abc123");
  EXPECT_EQ(Pref("login_type"), "Login");
  EXPECT_EQ(Pref("log_email"), "walker@example.com");
  EXPECT_FALSE(Pref("log_pass").empty()) << "registration logs in and is remembered";
  EXPECT_NE(Pref("log_pass"), "abcdefg") << "by the backend's token, not the password";
  EXPECT_TRUE(Logs().Contains("(New account)"));
  EXPECT_EQ(AnalyticsManager::SentEvents().back(), "RegisterChosen");
}

TEST_F(AccountScenario, AccountDeletionNeedsYesThenForgetsTheLoginAndQuits) {
  StartBackend();
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(ui_->Click("btnDeleteAccount"));
  ASSERT_TRUE(Shown("DeleteAccount"));

  // "yes please" shows that the whole answer has to match, not just its beginning.
  for (const char* wrong : {"", "no", "yes please"}) {
    SCOPED_TRACE(wrong);
    ASSERT_TRUE(ui_->Type("answer", wrong));
    ASSERT_TRUE(ui_->Click("btnDeleteConfirm"));
    ASSERT_TRUE(Shown("PopupNotice"));
    EXPECT_EQ(Label("PopupNotice/lblMessage"), LocMan::Get("MSG_ACCOUNT_DELETE_WRONG"));
    ASSERT_TRUE(ui_->Click("PopupNotice/btnPositive"));
    EXPECT_FALSE(engine::Application::quitRequested());
  }
  EXPECT_EQ(Pref("login_type"), "Guest");

  // Blanks around the word and capitals are accepted.
  ASSERT_TRUE(ui_->Type("answer", "  YES "));
  ASSERT_TRUE(ui_->Click("btnDeleteConfirm"));
  ASSERT_TRUE(RunUntil([&] { return Shown("PopupNotice"); }));
  EXPECT_EQ(Label("PopupNotice/lblMessage"), LocMan::Get("MSG_ACCOUNT_DELETED"));
  EXPECT_TRUE(Pref("login_type").empty());
  ASSERT_TRUE(RunUntil([] { return engine::Application::quitRequested(); }));

  // The login leaves `create` false, so it cannot make the account anew and hide that it was
  // deleted.
  auto raw = RawClient();
  EXPECT_EQ(LoginGuest(*raw, engine::Application::deviceUniqueIdentifier()), 1001) << "the account is gone";
}

TEST_F(AccountScenario, AGeneratedNameIsFreeAndTheThirdNameChangeCostsTwentyGold) {
  StartBackend();
  // Needs the backend's URL, so it comes after StartBackend, and it must exist before StartClient,
  // which takes the proxy's address only if there is one.
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  auto raw = RawClient();
  // Logs in to the same guest account as the game, so UserData later reads what the game has
  // pushed.
  ASSERT_EQ(LoginGuest(*raw, engine::Application::deviceUniqueIdentifier()), 0);
  // A new guest got "Survivor" and a short id on first use.
  const std::string generated = Cloud()->displayName;
  EXPECT_EQ(generated.rfind("Survivor", 0), 0u);
  EXPECT_EQ(SaveManager::GetInt("name_times", 0), 0) << "the generated name is no name change";

  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  const int gold = menu->CurrentPlayer->Geld.value();
  const char* names[] = {"Hunter", "Ranger", "Scout"};
  for (int i = 0; i < 3; ++i) {
    // The first answer comes while a push is held in flight, the others after every push.
    if (i == 0) {
      // Longer than the 20 seconds the proxy holds an answer at most, so the held push cannot run
      // into the client's time-out first.
      CloudManager::Client()->SetRequestTimeout(std::chrono::seconds(30));
      proxy_->HoldNth("UpdateUserData", 1);
      // Nothing waits to be sent once the menu is settled; this value gives the push something to
      // carry.
      SaveManager::SetString("before_the_name", "1");
      Cloud()->SendUpdateToTheCloud();
      ASSERT_TRUE(RunUntil([&] { return proxy_->Holding() == 1; }));
    }
    Cloud()->UpdatePlayerName(names[i]);
    // In the first round this wait ends before Release, which proves that a name change does not
    // wait for the push in flight.
    ASSERT_TRUE(RunUntil([&] { return Cloud()->displayName == names[i] && SaveManager::GetInt("name_times", 0) == i + 1; }));
    proxy_->Release();
    // The first two changes are free: with 100 gold the three rounds end at 100, 100 and 80.
    EXPECT_EQ(menu->CurrentPlayer->Geld.value(), i < 2 ? gold : gold - 20) << names[i];
    ASSERT_TRUE(ReachMenu()) << names[i];
    EXPECT_EQ(UserData(*raw)["name_times"], std::to_string(i + 1)) << "the backend's count after " << names[i];
  }
  EXPECT_EQ(Label("lblPlayerName"), "Scout");
}

struct GateCase {
  const char* required;
  bool ok;
};

// The table describes a client at 1.32. "1.4" passes because 4 is less than 32, though as a
// decimal it would be the larger; "1.32.1" fails because of its additional part; "bad", which
// holds no number, lets the client in.
TEST_F(AccountScenario, TheVersionGateComparesNumberByNumber) {
  const GateCase cases[] = {
      {"1.4", true}, {"1.32", true}, {"1.31", true}, {"1.33", false}, {"2", false}, {"1.32.1", false}, {"bad", true},
  };
  driver_ = std::make_unique<engine::TestDriver>();
  CloudManager& cloud = engine::GameObject::Create("cloud").AddComponent<CloudManager>();
  for (const GateCase& c : cases) {
    CloudManager::Version = c.required;
    EXPECT_EQ(cloud.IsVersionOK(), c.ok) << c.required;
  }
}

}  // namespace
}  // namespace backend_test
