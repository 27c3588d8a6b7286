// Every hook record the game declares is filled by the game's own installers (start-up, the menu
// scene, the map and the gameplay scene), apart from the few that a piece still to be built
// fills. A hook only a test fills would leave the shipped game without it.

#include "content/Content.h"
#include "core/GameHooks.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/TitleData.h"
#include "core/items/EncryptedList.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "missions/GameManager.h"
#include "missions/MissionHooks.h"
#include "missions/MissionMenuHooks.h"
#include "player/manager/PlayerManager.h"
#include "social/BackendFrontLocal.h"
#include "store/StoreStartup.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The number of members of an aggregate: the most initialisers it takes. A member added to a
// record without a line in its table below fails the count.
struct AnyMember {
  // Declared but not defined, because it is only named inside the requires expression below, which
  // is never evaluated. Being a template, it converts to whatever type the member in that place
  // has.
  template <class T>
  operator T() const;  // NOLINT(google-explicit-constructor)
};

// The indices serve only as a count. For three of them the braces hold three AnyMember values, so
// the answer is whether T can be initialised from three members.
template <class T, std::size_t... I>
constexpr bool TakesInitialisers(std::index_sequence<I...>) {
  // The comma operator throws the index away and leaves one AnyMember for each. Too many
  // initialisers make the requires expression false instead of stopping the build, because T is a
  // template parameter.
  return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}

// Counts upwards from N = 0 and stops at the first N for which N + 1 initialisers are refused. A
// record with three members accepts one, two and three, refuses four, and so gives 3.
template <class T, std::size_t N = 0>
constexpr std::size_t MemberCount() {
  // The constexpr form ends the recursion: the branch not taken is discarded without being
  // instantiated. With a plain if, MemberCount would be instantiated for ever larger N.
  if constexpr (!TakesInitialisers<T>(std::make_index_sequence<N + 1>{}))
    return N;
  else
    return MemberCount<T, N + 1>();
}

// Pairs a member's name with a test of whether that member is set. The test takes the record as a
// parameter, so a table holds no record and can be asked again after the hooks change.
template <class Record>
using Table = std::vector<std::pair<std::string, std::function<bool(const Record&)>>>;

// A macro, because it needs the member both as text and as an access: HOOK(GameHooks, appQuit)
// becomes the name "appQuit" and a test that reads r.appQuit. The cast turns the hook into true
// when it holds something callable and false when it is empty.
#define HOOK(record, member) {#member, [](const record& r) { return static_cast<bool>(r.member); }}

// Built on the first call and shared afterwards. Three of its entries, localActor, masterActor and
// sendRpc, are also keys in StillOpen, so renaming one of them means changing both places.
const Table<MissionHooks>& MissionHookTable() {
  static const Table<MissionHooks> table = {
      HOOK(MissionHooks, isPaused),          HOOK(MissionHooks, isGameEnded),
      HOOK(MissionHooks, isNetworkGame),     HOOK(MissionHooks, isTutorial),
      HOOK(MissionHooks, currentQuest),      HOOK(MissionHooks, triggerQuestTask),
      HOOK(MissionHooks, playerTransform),   HOOK(MissionHooks, playerCamera),
      HOOK(MissionHooks, isPlayerDead),      HOOK(MissionHooks, applyPlayerDamage),
      HOOK(MissionHooks, holdsMeleeWeapon),  HOOK(MissionHooks, bookScore),
      HOOK(MissionHooks, addCash),           HOOK(MissionHooks, addKilledZombie),
      HOOK(MissionHooks, increaseStat),      HOOK(MissionHooks, incrementAchievement),
      HOOK(MissionHooks, addKillStreak),     HOOK(MissionHooks, thrownExplosiveDamage),
      HOOK(MissionHooks, localActor),        HOOK(MissionHooks, masterActor),
      HOOK(MissionHooks, sendRpc),
  };
  return table;
}

// Some names here, such as incrementAchievement, also stand in another record's table. The record
// name that Note puts in front keeps them apart in the sets.
const Table<MissionMenuHooks>& MissionMenuHookTable() {
  static const Table<MissionMenuHooks> table = {
      HOOK(MissionMenuHooks, menuPlayer),          HOOK(MissionMenuHooks, selectQuest),
      HOOK(MissionMenuHooks, showHideStore),       HOOK(MissionMenuHooks, centerStoreOn),
      HOOK(MissionMenuHooks, restartMenuInit),     HOOK(MissionMenuHooks, difficultyColor),
      HOOK(MissionMenuHooks, tutorialFinished),    HOOK(MissionMenuHooks, tutorialAction),
      HOOK(MissionMenuHooks, loadMission),         HOOK(MissionMenuHooks, loadingGameType),
      HOOK(MissionMenuHooks, setLoadingStatus),    HOOK(MissionMenuHooks, showMissionResults),
      HOOK(MissionMenuHooks, exitToMainMenu),      HOOK(MissionMenuHooks, showConfirmExit),
      HOOK(MissionMenuHooks, continueTutorial),    HOOK(MissionMenuHooks, restoreTutorialPanel),
      HOOK(MissionMenuHooks, showNotEnoughGold),   HOOK(MissionMenuHooks, incrementAchievement),
      HOOK(MissionMenuHooks, saveAchievements),    HOOK(MissionMenuHooks, designEvent),
      HOOK(MissionMenuHooks, showSaveFailed),
  };
  return table;
}

// List each member exactly once: the table is compared with the record by size alone, so a line
// entered twice would make up for one left out.
const Table<MenuServices>& MenuServiceTable() {
  static const Table<MenuServices> table = {
      HOOK(MenuServices, setStoreOverlay),        HOOK(MenuServices, storeView),
      HOOK(MenuServices, showStoreView),          HOOK(MenuServices, setInitialView),
      HOOK(MenuServices, setFreezeUpdate),        HOOK(MenuServices, hideCurrentWeaponModel),
      HOOK(MenuServices, centerOnObject),         HOOK(MenuServices, centerOnItem),
      HOOK(MenuServices, completePurchase),       HOOK(MenuServices, beginUpgradeTimer),
      HOOK(MenuServices, completeCharacterUnlock), HOOK(MenuServices, upgradePrice),
      HOOK(MenuServices, selectedEquipItem),      HOOK(MenuServices, initCharacter),
      HOOK(MenuServices, populateSlots),          HOOK(MenuServices, saveStoreStats),
      HOOK(MenuServices, dailyShouldGet),         HOOK(MenuServices, dailyCurrent),
      HOOK(MenuServices, dailyGenerate),          HOOK(MenuServices, dailyLastReward),
      HOOK(MenuServices, vipActive),              HOOK(MenuServices, vipUpdateItem),
      HOOK(MenuServices, adShouldShow),           HOOK(MenuServices, adShowInterstitial),
      HOOK(MenuServices, adShowRewardedDaily),    HOOK(MenuServices, designEvent),
      HOOK(MenuServices, designEventText),        HOOK(MenuServices, progressionEvent),
      HOOK(MenuServices, uncollectedAchievements), HOOK(MenuServices, debugAchievementProgress),
      HOOK(MenuServices, pendingFriendRequests),  HOOK(MenuServices, connectServices),
      HOOK(MenuServices, openFriendsPanel),       HOOK(MenuServices, showFriendsList),
      HOOK(MenuServices, showChatWindow),         HOOK(MenuServices, showLeaderboard),
      HOOK(MenuServices, showProfileStats),       HOOK(MenuServices, showOwnPlayerCard),
      HOOK(MenuServices, showAchievementsView),   HOOK(MenuServices, debugCloudStats),
      HOOK(MenuServices, debugFriendRequest),     HOOK(MenuServices, wasDisconnected),
      HOOK(MenuServices, lastRoomId),             HOOK(MenuServices, showLobby),
      HOOK(MenuServices, showCustomLobbyView),    HOOK(MenuServices, showGameResultsView),
      HOOK(MenuServices, reconnectRegion),        HOOK(MenuServices, currentRegion),
      HOOK(MenuServices, regionKey),              HOOK(MenuServices, rejoinLastRoom),
      HOOK(MenuServices, isNextGame),             HOOK(MenuServices, leaveNetworkGame),
      HOOK(MenuServices, setExiting),             HOOK(MenuServices, isNetworkGame),
      HOOK(MenuServices, exitToMainMenu),         HOOK(MenuServices, invokeMissionEnd),
      HOOK(MenuServices, selectNoWeapon),         HOOK(MenuServices, setFreezes),
      HOOK(MenuServices, setCountRotation),
  };
  return table;
}

// A hook added to GameHooks needs a line here and an installer that the second test reaches, or an
// entry in StillOpen until it has one.
const Table<GameHooks>& GameHookTable() {
  static const Table<GameHooks> table = {
      HOOK(GameHooks, clearLogin),        HOOK(GameHooks, appQuit),
      HOOK(GameHooks, showPopupNotice),   HOOK(GameHooks, showPopupConnectionNotice),
      HOOK(GameHooks, setStoreOverlays),  HOOK(GameHooks, redirectToSupport),
      HOOK(GameHooks, setShowCursor),     HOOK(GameHooks, pauseKeyboardHelp),
      HOOK(GameHooks, lastLoadedScene),   HOOK(GameHooks, localPlayerInput),
      HOOK(GameHooks, storeButtonClicked),
  };
  return table;
}

// The record is the nested type RecordHooks::Hooks, but NoteAll labels it "RecordHooks", so a key
// reads "RecordHooks.isMainMenu".
const Table<RecordHooks::Hooks>& RecordHookTable() {
  static const Table<RecordHooks::Hooks> table = {
      HOOK(RecordHooks::Hooks, handleBackendError), HOOK(RecordHooks::Hooks, pushChangedKeys),
      HOOK(RecordHooks::Hooks, isMainMenu),         HOOK(RecordHooks::Hooks, setMatchmakingLevel),
      HOOK(RecordHooks::Hooks, createAchievementManager), HOOK(RecordHooks::Hooks, completeUpgrade),
  };
  return table;
}

#undef HOOK

// The hooks still open, each with the piece that is to fill it.
const std::map<std::string, std::string>& StillOpen() {
  // A lambda called on the spot fills the map, so that it can be const once it is built.
  static const std::map<std::string, std::string> open = [] {
    // Keys have to be spelled as Note joins them, record name, dot, member. A key that matches no
    // hook excuses nothing, and the hook it was meant for would be reported as empty. The value
    // only informs the reader; the test looks at the key alone.
    std::map<std::string, std::string> list;
    // The match layer fills these when it starts a networked mission.
    for (const char* hook : {"MissionHooks.localActor", "MissionHooks.masterActor", "MissionHooks.sendRpc"})
      list[hook] = "multiplayer matches";
    return list;
  }();
  return open;
}

// Adds one record's hooks to the two sets: every name goes into all, and those set at this moment
// go into filled as well. Nothing is taken out again, so over several calls filled means "set at
// one of the calls at least".
template <class Record>
void Note(const std::string& name, const Record& record, const Table<Record>& table, std::set<std::string>& filled,
          std::set<std::string>& all) {
  for (const auto& [member, isSet] : table) {
    all.insert(name + "." + member);
    if (isSet(record)) filled.insert(name + "." + member);
  }
}

// Gives each test a freshly reset engine and save state with the least title data, and collects
// what the hook tables report.
class HookRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Reset();
    RegisterContent();
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    // Title data values are text, numbers included.
    TitleData::Set("cash", "8000");
    TitleData::Set("gold", "100");
    TitleData::Set("health", "300");
    // The two item lists are empty lists in serialised form, not empty strings, so they have the
    // format that Serialize writes.
    TitleData::Set("inventory_new", *EncryptedList::Serialize({}));
    TitleData::Set("customization", *EncryptedList::Serialize({}));
    // Set after ResetForTests and before a scene loads, so that the menu starts with the tutorial
    // behind it.
    SaveManager::SetBool(SaveManager::SaveSettings::TUT_FINISHED, true);
  }
  // Runs after the test body has returned, so the driver and the hook cleanup local to the second
  // test are already gone by then.
  void TearDown() override {
    SaveManager::ResetForTests();
    engine::Culture::ResetCurrent();
    engine::Application::Reset();
  }

  // Takes a snapshot of all five records. Since the sets only grow, a hook that the menu fills
  // still counts if it is empty again in the mission.
  void NoteAll() {
    Note("MissionHooks", MissionHooks::Current(), MissionHookTable(), filled, all);
    Note("MissionMenuHooks", MissionMenuHooks::Current(), MissionMenuHookTable(), filled, all);
    Note("MenuServices", MenuServices::Current(), MenuServiceTable(), filled, all);
    Note("GameHooks", GameHooks::Current(), GameHookTable(), filled, all);
    Note("RecordHooks", RecordHooks::Get(), RecordHookTable(), filled, all);
  }

  // Both start empty for each test, because GoogleTest builds a new fixture object every time.
  std::set<std::string> filled, all;
};

// Backs up the test below, which sees only the hooks that the tables name: a member missing from
// its table would otherwise go unnoticed there.
TEST_F(HookRecords, EveryTableNamesEveryMember) {
  EXPECT_EQ(MissionHookTable().size(), MemberCount<MissionHooks>());
  EXPECT_EQ(MissionMenuHookTable().size(), MemberCount<MissionMenuHooks>());
  EXPECT_EQ(MenuServiceTable().size(), MemberCount<MenuServices>());
  EXPECT_EQ(GameHookTable().size(), MemberCount<GameHooks>());
  EXPECT_EQ(RecordHookTable().size(), MemberCount<RecordHooks::Hooks>());
}

TEST_F(HookRecords, TheGamesInstallersLeaveOnlyTheListedHooksEmpty) {
  engine::TestDriver driver(engine::TestDriver::DeterministicOptions());
  // The installers fill process-wide hooks and point the title data at the backend's cache: the
  // tests after this one start without them, emptied while the engine that their captures point
  // into still stands.
  struct EmptyHooksAfter {
    // Locals are destroyed in reverse order, so declaring this object after the driver is what
    // makes it run first. As a destructor it also runs when a failed ASSERT leaves the test early.
    ~EmptyHooksAfter() {
      MissionHooks::Current() = {};
      MissionMenuHooks::Current() = {};
      MenuServices::Current() = {};
      GameHooks::Current() = {};
      RecordHooks::Set({});
      TitleData::SetSource({});
      TitleData::SetStartingValuesSource({});
    }
  } emptyHooksAfter;
  Layers::Register();
  Tags::Register();
  // What the client's start-up installs, in its order.
  InstallGameHooks();
  BackendFrontLocal::Install();
  StoreStartup::Install();
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  // Gives the menu 2.5 seconds of driver time to run its own set-up before the hooks are read.
  driver.Seconds(2.5f);
  ASSERT_NE(MenuManager::Instance(), nullptr);
  // Read while the menu scene is still loaded; the next load replaces it.
  NoteAll();

  ASSERT_TRUE(driver.LoadScene("Hospital_1"));
  // Ends as soon as both managers exist and report their initialisation done, and fails after 10
  // seconds. The pointers are tested first because an instance may not exist yet in the early
  // frames.
  ASSERT_TRUE(driver.RunUntil([] {
    const GameManager* game = GameManager::Instance();
    const PlayerManager* player = PlayerManager::Instance();
    return game && game->wasInit && player && player->wasInit;
  }, 10.0f));
  NoteAll();

  // Walks all, not filled, so that hooks nobody set are examined too.
  for (const std::string& hook : all) {
    // The list is checked both ways. A listed hook such as MissionHooks.sendRpc has to be empty in
    // both snapshots, and one not listed, such as GameHooks.appQuit, has to be set in one of them.
    // An entry therefore cannot outlast the need for it.
    const bool listed = StillOpen().count(hook) > 0;
    if (listed)
      EXPECT_FALSE(filled.count(hook)) << hook << " is filled now: take it off the list";
    else
      EXPECT_TRUE(filled.count(hook)) << hook << " is left empty by the game";
  }
}

}  // namespace
