#include "tests/backend/BackendScenario.h"

namespace backend_test {
namespace {

using AccountDeletionRace = BackendScenario;

// Answers that come after the account is gone, whether to a call made before the deletion or
// one made after it, leave the deletion's notice up until the game quits.
TEST_F(AccountDeletionRace, AnswersAfterADeletionChangeNothingOnScreen) {
  StartBackend();
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(RunUntil([] {
    const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    return menu && menu->finishedLoading;
  }));
  CloudManager::Client()->SetRequestTimeout(std::chrono::seconds(30));

  // A push handled by the backend before the deletion, its answer held back until after it.
  proxy_->HoldNth("UpdateUserData", 1);
  SaveManager::SetString("before_the_deletion", "1");
  Cloud()->SendUpdateToTheCloud();
  ASSERT_TRUE(RunUntil([&] { return proxy_->Holding() == 1; }));

  ASSERT_TRUE(ui_->Click("btnDeleteAccount"));
  ASSERT_TRUE(ui_->Type("answer", "YES"));
  ASSERT_TRUE(ui_->Click("btnDeleteConfirm"));
  ASSERT_TRUE(RunUntil([&] { return Shown("PopupNotice"); }));
  ASSERT_EQ(Label("PopupNotice/lblMessage"), LocMan::Get("MSG_ACCOUNT_DELETED"));
  const std::string scene = LevelManager::GetActiveScene();

  proxy_->Release();
  // And a push made after it, which the backend refuses for want of a session.
  SaveManager::SetString("after_the_deletion", "1");
  Cloud()->SendUpdateToTheCloud();

  bool kept = true;
  ASSERT_TRUE(RunUntil([&] {
    kept = kept && Shown("PopupNotice") && Label("PopupNotice/lblMessage") == LocMan::Get("MSG_ACCOUNT_DELETED") &&
           LevelManager::GetActiveScene() == scene;
    return !kept || engine::Application::quitRequested();
  }));
  EXPECT_TRUE(kept) << "the notice was replaced or the scene reloaded before the quit";
  EXPECT_EQ(proxy_->Holding(), 0);
}

}  // namespace
}  // namespace backend_test
