/*
 * Plays a team match through the game client and checks its in-match panels: the scoreboard, the
 * free team switch, leaving, the results and the shop. EnterMatch has to come before RunRound,
 * because it fills the pointers to the scene's objects that RunRound and the tests use. The tests
 * open the panel with the HUD's pause button, or set the flags of an ended round and call
 * ShowNetworkPause, and then compare label texts, the player's record and the save store.
 * ShopRules runs a table of purses on the same fixture, and the last test checks the ad draw
 * without a match.
 */
#include "tests/multiplayer/OnlineScenario.h"

#include "content/Content.h"

#include "backend/TitleKeys.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/PlayerScoreItem.h"
#include "core/player/PlayerStats.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/widgets/UIStoreItem.h"
#include "core/widgets/UITweenNumber.h"
#include "frontend/PopupManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/lobby/UIConnectionIndicator.h"
#include "multiplayer/results/UIGameResults.h"
#include "multiplayer/results/UIMultiplayerStatItem.h"
#include "multiplayer/results/UIMultiplayerStatsPanel.h"
#include "multiplayer/results/UIScoreItem.h"
#include "player/hud/HUDButton.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "store/StoreStartup.h"
#include "ui/UILabel.h"

#include <algorithm>

namespace online_test {
namespace {

using Kind = PlayerScoreItem::ScoreItem;
using services::rooms::FindProperty;

constexpr const char* kPanel = "HUD/GameResults/container/";

// The fixed ammunition figures feed the shop tests: 30 rounds cost 100 cash, so a purse of 99
// falls short by one.
std::shared_ptr<WeaponInfo> Gun(const std::string& id, HUDSlot slot, bool pistol) {
  auto w = std::make_shared<WeaponInfo>();
  w->ID = w->Name = id;
  w->IsEquipped = true;
  w->EquipSlot = slot;
  w->Ammo = 150;
  w->Damage = 40;
  w->IsPistol = pistol;
  w->AmmoBuyAmount = 30;
  w->AmmoBuyPrice = 100;
  return w;
}

std::shared_ptr<PickupInfo> Item(const std::string& id, PickupType type, HUDSlot slot, int cash, int gold) {
  auto p = std::make_shared<PickupInfo>();
  p->ID = p->Name = id;
  p->Type = type;
  p->Value = 50;
  p->OwnedAmount = 2;
  p->PriceCash = cash;
  p->PriceGold = gold;
  // Equipped follows from the slot, so an item made with NOT_EQUIPPED, such as infinite_ammo, is
  // owned but sits in no HUD slot.
  p->IsEquipped = slot != HUDSlot::NOT_EQUIPPED;
  p->EquipSlot = slot;
  return p;
}

// The game client in a team match of its own, with a loadout the shop can sell to.
class MatchPanels : public OnlineLobby {
 protected:
  MatchPanels() {
    // One-minute rounds in a development build: the room stays open for a second player.
    TitleKeys::RoundDuration = 6;
    // The inventory has to be stored before a match starts; a test that wants another one calls
    // Loadout again before EnterMatch, which replaces the whole list.
    Loadout(false);
    // As the client's start-up does: store buttons reach the store, which hands the in-match
    // shop's cards to the results panel.
    InstallGameHooks();
    StoreStartup::Install();
  }

  // A lifetime statistic of matches as the save store holds it.
  static std::uint64_t MatchStat(std::string_view stat) {
    // Parses the stored text anew at each call, so a value read after saving reflects what was
    // written; "{}" is used when nothing has been stored. The tests compare differences, not
    // totals.
    return PlayerStats(SaveManager::GetString(SaveManager::SaveSettings::TOTAL_PLAYER_STATS, "{}"))
        .GetStatInt(GameType::NETWORK, stat);
  }

  // A rifle, a pistol, mines for cash, grenades priced in both currencies, an expired hour of
  // endless ammunition and, when asked, a running double money and experience boost.
  void Loadout(bool doubleBoost) {
    auto endless = Item("infinite_ammo", PickupType::INFINITE_AMMO, HUDSlot::NOT_EQUIPPED, 0, 5);
    endless->IsExpirable = true;
    // Three hours past, so that a purchase has to count from now: an hour added to the old date
    // would still lie two hours back.
    endless->ExpireDate = now - engine::TimeSpan::FromHours(3);
    ItemList items{Gun("ak47", HUDSlot::WEAPON_FIRST, false), Gun("Baretta92", HUDSlot::WEAPON_SECOND, true),
                   Item("mine", PickupType::MINE, HUDSlot::ITEM_PRIMARY, 100, 0),
                   Item("frag_grenade", PickupType::GRENADE, HUDSlot::ITEM_SECONDARY, 50, 3), endless};
    if (doubleBoost) {
      auto doubled = Item("double_money", PickupType::DOUBLE_MONEY_XP, HUDSlot::NOT_EQUIPPED, 0, 30);
      doubled->IsExpirable = true;
      doubled->ExpireDate = now + engine::TimeSpan::FromHours(5);
      items.push_back(doubled);
    }
    TitleData::Set("inventory_new", *EncryptedList::Serialize(items));
  }

  // A failed assert ends just this method, so the tests wrap it in ASSERT_NO_FATAL_FAILURE;
  // without that they would go on with null pointers.
  void EnterMatch() {
    Level(10);
    StartOnline();
    PlayTeamDeathmatchAlone();
    network = NetworkManager::Instance();  // the match scene's own
    ASSERT_NE(network, nullptr);
    const auto alive = [&] { return network->playerMan && network->playerMan->wasInit && network->playerMan->CurrentPlayer; };
    // The networked player's own set-up finishes the bootstrap; where it does not yet, the test
    // does it as that set-up would.
    if (!Until(alive, 3.0f)) network->InitializeAndEnableComponents();
    ASSERT_TRUE(Until(alive)) << "the local player never came to life";
    results = UIGameResults::Instance();
    match = GameManager::Instance();
    player = network->playerMan.Get();
    ASSERT_NE(results, nullptr) << "the gameplay scene carries the results panel";
    ASSERT_NE(match, nullptr);
  }

  // The round runs, and the local player plays for blue (the networked player's team choice).
  void RunRound() {
    network->StartTimer(TimerType::ROUND);
    ASSERT_TRUE(match->IsMatchRunning);
    // The avatar and the room properties each hold a team. Both are set to 2, and the wait makes
    // sure the room's copy has caught up before a test goes on.
    LocalAvatar()->curTeam = 2;
    services::rooms::PropertyTable mine = game().LocalPlayer()->properties;
    services::rooms::SetProperty(mine, CustomProperties::PLAYER_TEAM, std::uint8_t{2});
    game().SetPlayerProperties(game().LocalActor(), mine);
    ASSERT_TRUE(Until([&] { return MatchOptions::GetTeam(*game().LocalPlayer()) == 2; }));
  }

  // Another player in the room, on a team, with the replica its view gives this client.
  RemotePlayer& Rival(const std::string& id, std::uint8_t team, int score) {
    // The peer supplies the room member and the view; the RemotePlayer that carries the figures
    // for the scoreboard is built here by hand and tied to that view by ViewID.
    services::rooms::RoomClient& peer = Peer(id);
    EXPECT_TRUE(peer.JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return peer.InRoom(); }));
    peer.SetPlayerProperties(peer.LocalActor(), {{std::string(CustomProperties::PLAYER_TEAM), team}});
    const std::int32_t view = peer.Instantiate("ScoreboardProbe", {0, 0, 0}, {0, 0, 0, 1}, 0);
    EXPECT_TRUE(Until([&] { return game().View(view) != nullptr; })) << "the game never saw the view of " << id;
    engine::GameObject& object = engine::GameObject::Create("replica-" + id);
    RemotePlayer& replica = object.AddComponent<RemotePlayer>();
    replica.IsMine = false;
    replica.ViewID = view;
    replica.ID = id;
    replica.CloudID = "cloud-" + id;
    replica.ScoreXP = score;
    replica.Kills = 4;
    replica.Ping = 180;
    replica.curTeam = team;
    EXPECT_TRUE(Until([&] { return MatchOptions::GetTeam(*game().Room()->Player(peer.LocalActor())) == team; }));
    return replica;
  }

  static std::string PathOf(const engine::GameObject& object) {
    // Walks from the object up to the root, putting each parent's name in front: a row c under b
    // under a gives "a/b/c", the form ui.Click takes.
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
      path = up->gameObject().name() + "/" + path;
    return path;
  }

  std::string Text(const std::string& path) { return ui.LabelText(kPanel + path).value_or("<none>"); }

  UIGameResults* results = nullptr;
  GameManager* match = nullptr;
  PlayerManager* player = nullptr;
};

TEST_F(MatchPanels, ThePauseDuringTheRoundShowsTheScoreboardAndClosesAgain) {
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  RemotePlayer& rival = Rival("beta", 1, 900);
  ASSERT_NO_FATAL_FAILURE(RunRound());
  LocalAvatar()->ScoreXP = 100;

  ASSERT_TRUE(ui.Click("HUD/btnPause")) << "the HUD's pause button opens the panel in a match";
  EXPECT_TRUE(results->IsPauseActive);
  EXPECT_TRUE(network->IsPausedFlag);
  EXPECT_EQ(results->curView, UIGameResults::View::Stats);
  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "cntOverallView/cntTeamView"));
  EXPECT_FALSE(ui.IsShown(std::string(kPanel) + "cntOverallView/cntSingleView"));
  for (const char* shown : {"tabs/btnTabOverall", "tabs/btnTabShop", "buttons/btnNetowrkResume", "buttons/btnNetworkLeaveGame",
                            "buttons/btnOptions", "buttons/btnSwitchTeamFree"})
    EXPECT_TRUE(ui.IsShown(std::string(kPanel) + shown)) << shown;
  for (const char* hidden : {"tabs/btnTabMyResults", "buttons/btnCompleteNetworkGame", "buttons/btnExitToMenu"})
    EXPECT_FALSE(ui.IsShown(std::string(kPanel) + hidden)) << hidden;

  // One row per team panel: the own row on blue, highlighted though it ranks below the rival.
  UIMultiplayerStatsPanel* blue = results->teamBluePanel.Get();
  UIMultiplayerStatsPanel* red = results->teamRedPanel.Get();
  ASSERT_TRUE(blue && red && blue->statItems && red->statItems);
  ASSERT_EQ(blue->statItems->size(), 1u);
  ASSERT_EQ(red->statItems->size(), 1u);
  UIMultiplayerStatItem& own = *(*blue->statItems)[0];
  UIMultiplayerStatItem& other = *(*red->statItems)[0];
  EXPECT_TRUE(own.IsHighlighted());
  EXPECT_FALSE(other.IsHighlighted());
  EXPECT_EQ(own.lblPlayerName->text(), gameName);
  EXPECT_EQ(own.lblScore->text(), "100");
  EXPECT_EQ(other.lblPlayerName->text(), "nick-beta");
  EXPECT_EQ(other.lblCounter->text(), "1.");
  EXPECT_EQ(other.lblKills->text(), "4");
  // The rival's round trip is the one its stream carries; the own one is the loopback's.
  EXPECT_EQ(other.lblPing->text(), "180 ms");
  EXPECT_EQ(other.lblPing->color(), UIConnectionIndicator::GetPingColor(180));
  const std::string ownPing = own.lblPing->text();
  // Four characters are the least a value can have, one digit and " ms", which also keeps the
  // substr below in range.
  ASSERT_GE(ownPing.size(), 4u);
  EXPECT_EQ(ownPing.substr(ownPing.size() - 3), " ms");
  // stoi stops at the first character that is no digit, so "12 ms" gives 12. The colour is then
  // checked against the number shown, as the loopback's time can differ from run to run.
  const int rtt = std::stoi(ownPing);
  EXPECT_GE(rtt, 0);
  EXPECT_EQ(own.lblPing->color(), UIConnectionIndicator::GetPingColor(rtt));
  EXPECT_EQ(blue->lblBlue->text(), "Blue team");
  EXPECT_FALSE(blue->lblBest->transform().parent()->gameObject().activeSelf()) << "no winner line while the round runs";

  // The board refreshes itself every 5 s of game time and picks up the new scores.
  const int refreshed = red->RefreshCount();
  rival.ScoreXP = 950;
  // 4.5 s stays inside the first period, and one more second, 5.5 s in all, crosses the 5 s mark
  // once; hence exactly one more refresh.
  driver.Seconds(4.5f);
  EXPECT_EQ(red->RefreshCount(), refreshed);
  driver.Seconds(1.0f);
  EXPECT_EQ(red->RefreshCount(), refreshed + 1);
  EXPECT_EQ((*red->statItems)[0]->lblScore->text(), "950");

  // A row opens the player menu of its player.
  ASSERT_TRUE(ui.Click(PathOf((*red->statItems)[0]->gameObject())));
  UIRemotePlayerPopupMenu* menu = UIRemotePlayerPopupMenu::Instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->lblPlayerName->text(), "nick-beta");

  ASSERT_TRUE(ui.Click(std::string(kPanel) + "buttons/btnNetowrkResume"));
  EXPECT_FALSE(results->IsPauseActive);
  EXPECT_FALSE(network->IsPausedFlag);
  EXPECT_FALSE(ui.IsShown(std::string(kPanel)));
  const int afterClose = red->RefreshCount();
  // Six seconds is longer than one refresh period, so a board still running would have raised the
  // count.
  driver.Seconds(6.0f);
  EXPECT_EQ(red->RefreshCount(), afterClose) << "a hidden board stops refreshing";
}

TEST_F(MatchPanels, TheFreeTeamSwitchMovesTheLocalPlayerAndKillsIt) {
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  ASSERT_TRUE(ui.Click("HUD/btnPause"));
  ASSERT_TRUE(ui.Click(std::string(kPanel) + "buttons/btnSwitchTeamFree"));
  RemotePlayer* self = LocalAvatar();
  EXPECT_EQ(self->curTeam, 1);
  EXPECT_TRUE(self->IsDead);
  EXPECT_FALSE(results->IsPauseActive);
  EXPECT_TRUE(Until([&] { return MatchOptions::GetTeam(*game().LocalPlayer()) == 1; })) << "the room sees the new team";

  // After the round the switch does nothing, not even its click.
  match->IsMatchRunning = false;
  self->curTeam = 1;
  // Called directly, since the first switch has closed the panel with its button. A switch that
  // still worked would move the player from 1 back to 2.
  results->SwitchTeamFree();
  EXPECT_EQ(self->curTeam, 1);
}

TEST_F(MatchPanels, LeavingFromThePauseAsksFirstThenLeavesTheRoom) {
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  ASSERT_TRUE(ui.Click("HUD/btnPause"));
  ASSERT_TRUE(ui.Click(std::string(kPanel) + "buttons/btnNetworkLeaveGame"));
  EXPECT_TRUE(game().InRoom()) << "leaving waits for the confirmation";
  ASSERT_TRUE(ui.IsShown("HUD/PopupManager/PopupExit"));
  // The exit window's confirmation is its second button.
  ASSERT_TRUE(ui.Click("HUD/PopupManager/PopupExit/btnNegative"));
  EXPECT_TRUE(Until([&] { return !game().InRoom(); }));
  EXPECT_FALSE(NetworkManager::IsNextGame);
}

TEST_F(MatchPanels, TheResultsCountUpSaveOnceAndLeadToTheNextGame) {
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  const int cashBefore = SaveManager::GetInt("cash");
  const std::uint64_t killsBefore = MatchStat("tot_kills");
  const std::uint64_t playedBefore = MatchStat("tot_missions_played");
  const int xpBefore = player->CurrentPlayer->XP;
  // Starts from the default rows, since book changes rows that exist and adds none; a kind absent
  // from the table would book nothing.
  player->PlayerScores = PlayerScoreItem::GetDefaultNonZombieGameTable();
  const auto book = [&](Kind kind, int count, int xp, int cash) {
    for (PlayerScoreItem& row : player->PlayerScores)
      if (row.Type == kind) {
        row.ItemValue = count;
        row.ScoreXP = xp;
        row.CashReward = cash;
      }
  };
  book(Kind::HEADSHOT, 2, 30, 40);
  book(Kind::ENEMY_KILL, 3, 90, 120);
  // The booked sums are 30 + 90 + 7 = 127 points and 40 + 120 + 9 = 169 cash. The barrel kill gets
  // no row in the results, so its 7 and 9 show that the totals include it all the same.
  book(Kind::BARRELL_KILL, 1, 7, 9);
  player->PlayerKills = 3;
  player->Deaths = 1;
  // The round's end as the match controller leaves it.
  match->IsMatchRunning = false;
  match->IsGameEnded = true;
  const int pushesBefore = pushes;
  // Opening the results starts the count and the save, so the scores, kills and end flags above
  // have to be in place by now, and the values to compare with already read.
  PopupManager::Instance()->ShowNetworkPause(static_cast<int>(UIGameResults::View::Results));

  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "tabs/btnTabMyResults"));
  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "cntResultsView"));
  for (const char* hidden : {"buttons/btnNetowrkResume", "buttons/btnNetworkLeaveGame", "buttons/btnOptions",
                             "buttons/btnSwitchTeamFree"})
    EXPECT_FALSE(ui.IsShown(std::string(kPanel) + hidden)) << hidden;
  ASSERT_TRUE(Until([&] { return results->SaveFinished(); }, 30.0f));
  driver.Seconds(1.5f);  // the last rows fade in 0.3 s apart
  // Finishes the running number animations, so that the labels hold their end values and not one
  // on the way.
  ui.SettleTweens();

  // Four rows: the barrel kill is not among them, and the rows after it still are.
  std::vector<std::string> names;
  for (const auto& row : results->scoreItems)
    if (row->gameObject().activeSelf()) names.push_back(row->lblName->text());
  // Assists and melee kills are listed although book was not called for them, so a row does not
  // need a booked result to appear.
  EXPECT_EQ(names, (std::vector<std::string>{"Headshots", "Assists", "Enemy kills", "Melee kills"}));
  EXPECT_EQ(results->scoreItems[2]->lblScore->Label->text(), "90");
  EXPECT_EQ(Text("cntResultsView/cntTotalScores/lblTotalCash"), "169");
  EXPECT_EQ(Text("cntResultsView/cntTotalScores/lblTotalScore"), "127");
  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "cntResultsView/vipAd")) << "without the boost the VIP notice shows";

  EXPECT_EQ(SaveManager::GetInt("cash"), cashBefore + 169);
  EXPECT_EQ(MatchStat("tot_kills"), killsBefore + 3);
  EXPECT_EQ(MatchStat("tot_missions_played"), playedBefore + 1);
  // The experience is compared in the player's live record and in the store, because either could
  // change without the other.
  EXPECT_EQ(player->CurrentPlayer->XP, xpBefore + 127);
  EXPECT_EQ(SaveManager::GetInt("xp"), xpBefore + 127);
  EXPECT_GT(pushes, pushesBefore) << "the saved keys are pushed to the backend";
  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "buttons/btnCompleteNetworkGame"));
  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "buttons/btnExitToMenu"));

  // Opening the results again neither counts nor saves a second time.
  const std::size_t steps = results->SaveSteps().size();
  results->ShowView(UIGameResults::View::Results);
  driver.Seconds(2.0f);
  // An unchanged length means that no further save step ran, and the cash shows that the rewards
  // were not added again.
  EXPECT_EQ(results->SaveSteps().size(), steps);
  EXPECT_EQ(SaveManager::GetInt("cash"), cashBefore + 169);

  // Fifteen seconds later the next game begins: the room is left for the matchmaking scene.
  const std::string countdown = Text("cntResultsView/lblCountdownNextGame");
  ASSERT_EQ(countdown.rfind("Next game in ", 0), 0u) << countdown;
  // The prefix "Next game in " is 13 characters long, so substr(13) starts at the number. The
  // bounds allow for the time that has run since the countdown began.
  const int left = std::stoi(countdown.substr(13));
  EXPECT_GE(left, 12);
  EXPECT_LE(left, 14);
  EXPECT_FALSE(NetworkManager::IsNextGame);
  // The flag was still false just above, so the change comes from the countdown; 20 s covers the
  // at most 14 that are left.
  ASSERT_TRUE(Until([] { return NetworkManager::IsNextGame; }, 20.0f));
  EXPECT_EQ(NetworkManager::NextGameMode, static_cast<int>(MultiplayerGameMode::TEAM_DEATHMATCH));
  EXPECT_FALSE(NetworkManager::IsNextGameCustom);
  EXPECT_TRUE(Until([&] { return !game().InRoom(); }));
}

TEST_F(MatchPanels, TheDoubleBoostDoublesTheRewardsOnce) {
  Loadout(true);
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  const int cashBefore = SaveManager::GetInt("cash");
  const std::uint64_t totalBefore = MatchStat("tot_cash");
  player->PlayerScores = PlayerScoreItem::GetDefaultNonZombieGameTable();
  // One filled row keeps the sums simple: 35 cash becomes 70 and 120 points become 240. A boost
  // applied again while saving would give 140 cash, which the checks on the store and on tot_cash
  // rule out.
  player->PlayerScores[2].ItemValue = 2;
  player->PlayerScores[2].ScoreXP = 120;
  player->PlayerScores[2].CashReward = 35;
  match->IsMatchRunning = false;
  match->IsGameEnded = true;
  PopupManager::Instance()->ShowNetworkPause(static_cast<int>(UIGameResults::View::Results));
  ASSERT_TRUE(Until([&] { return results->SaveFinished(); }, 30.0f));
  ui.SettleTweens();
  EXPECT_FALSE(ui.IsShown(std::string(kPanel) + "cntResultsView/vipAd"));
  EXPECT_EQ(Text("cntResultsView/cntTotalScores/boostedCash/lblBoostedCash"), "70");
  EXPECT_EQ(Text("cntResultsView/cntTotalScores/boostedScore/lblBoostedScore"), "240");
  EXPECT_EQ(SaveManager::GetInt("cash"), cashBefore + 70);
  EXPECT_EQ(MatchStat("tot_cash"), totalBefore + 70);
}

TEST_F(MatchPanels, ACustomRoomEarnsNothingButStillSavesTheRecord) {
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  // Set before the results open, so that the counting, the title and the saving see a custom room;
  // the match itself was started as an ordinary one.
  match->IsNetworkGameCustom = true;
  match->RoomName = "ROOM42";
  const int cashBefore = SaveManager::GetInt("cash");
  const std::uint64_t playedBefore = MatchStat("tot_missions_played");
  player->PlayerScores = PlayerScoreItem::GetDefaultNonZombieGameTable();
  player->PlayerScores[0].ItemValue = 2;
  player->PlayerScores[0].ScoreXP = 30;
  player->PlayerScores[0].CashReward = 40;
  match->IsMatchRunning = false;
  match->IsGameEnded = true;
  PopupManager::Instance()->ShowNetworkPause(static_cast<int>(UIGameResults::View::Results));
  ASSERT_TRUE(Until([&] { return results->SaveFinished(); }, 30.0f));
  ui.SettleTweens();

  EXPECT_EQ(Text("lblTitle"), "Game ID: ROOM42");
  EXPECT_TRUE(ui.IsShown(std::string(kPanel) + "cntResultsView/customGameNotice"));
  EXPECT_FALSE(ui.IsShown(std::string(kPanel) + "cntResultsView/cntTotalScores"));
  EXPECT_FALSE(ui.IsShown(std::string(kPanel) + "cntResultsView/vipAd"));
  // The count stays visible as 2 while the booked 30 points and 40 cash are shown as 0: a custom
  // room withholds the reward, not the result.
  EXPECT_EQ(results->scoreItems[0]->lblValue->Label->text(), "2");
  EXPECT_EQ(results->scoreItems[0]->lblScore->Label->text(), "0");
  EXPECT_EQ(results->scoreItems[0]->lblCash->Label->text(), "0");
  EXPECT_EQ(SaveManager::GetInt("cash"), cashBefore);
  EXPECT_EQ(MatchStat("tot_missions_played"), playedBefore);
  // The save steps are told apart by their text: the player record is written, but the step for
  // rewards and statistics is absent, in line with the unchanged number of matches played.
  const std::vector<std::string>& steps = results->SaveSteps();
  EXPECT_NE(std::find(steps.begin(), steps.end(), "worker: player record"), steps.end());
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "worker: rewards and statistics"), steps.end());
}

TEST_F(MatchPanels, TheShopsCardsSellForCashAndGold) {
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  ASSERT_TRUE(ui.Click("HUD/btnPause"));
  ASSERT_TRUE(ui.Click(std::string(kPanel) + "tabs/btnTabShop"));
  ASSERT_EQ(results->curView, UIGameResults::View::Shop);
  driver.Frames(3);
  UserInfo& record = *player->CurrentPlayer;
  const auto card = [&](int i) { return results->storeItems[static_cast<std::size_t>(i)].Get(); };
  const auto buy = [&](int i) { return std::string(kPanel) + "cntShop/storeItem" + std::to_string(i) + "/btnBuy"; };

  // The pistol gets no ammunition card; the rifle does.
  EXPECT_TRUE(card(UIGameResults::CARD_AMMO_1)->gameObject().activeSelf());
  EXPECT_FALSE(card(UIGameResults::CARD_AMMO_2)->gameObject().activeSelf());
  // Ten mines for their price of ten in cash; ten grenades, priced in both, for gold as shown.
  EXPECT_EQ(card(UIGameResults::CARD_ITEM_1)->BuyPrice, 500);
  // Both prices are half of ten single ones: 10 times 100 cash is 1000, halved 500, and 10 times 3
  // gold is 30, halved 15.
  EXPECT_EQ(card(UIGameResults::CARD_ITEM_2)->BuyPrice, 15);

  // The purse is sized for the whole run of purchases. The 1000 cash pays 500 for mines and 100
  // for ammunition; the 20 gold pays 15 for grenades and 5 for the endless ammunition, which
  // leaves 0.
  record.Cash = 1000;
  record.Geld = 20;
  HUDButton* mines = dynamic_cast<HUDButton*>(card(UIGameResults::CARD_ITEM_1)->HudButton.Get());
  ASSERT_NE(mines, nullptr);
  const int owned = mines->OwnedItem;
  ASSERT_TRUE(ui.Click(buy(UIGameResults::CARD_ITEM_1)));
  ASSERT_TRUE(Until([&] { return !results->IsPurchasing(); }));
  EXPECT_EQ(mines->OwnedItem, owned + 10);
  EXPECT_EQ(record.Cash, 500);
  ASSERT_TRUE(ui.Click(buy(UIGameResults::CARD_ITEM_2)));
  ASSERT_TRUE(Until([&] { return !results->IsPurchasing(); }));
  EXPECT_EQ(record.Geld, 5) << "the grenades cost the gold the card showed";
  EXPECT_EQ(record.Cash, 500);
  EXPECT_EQ(Text("cntShop/lblCash"), "500");
  EXPECT_EQ(Text("cntShop/lblGold"), "5");

  // Ammunition for cash.
  WeaponBehavior* rifle = player->GetPlayerWeapons()->GetWeaponObject("ak47")->GetComponent<WeaponBehavior>();
  const int rounds = rifle->ammo;
  // This purchase is checked straight after the click, without a wait: ammunition for cash is
  // handed over at once.
  ASSERT_TRUE(ui.Click(buy(UIGameResults::CARD_AMMO_1)));
  EXPECT_EQ(rifle->ammo, rounds + rifle->AmmoBuyAmount);
  EXPECT_EQ(record.Cash, 500 - rifle->AmmoBuyPrice);

  // One hour of endless ammunition, from now since it had run out; its card then counts down and
  // the ammunition cards go while it runs.
  ASSERT_TRUE(ui.Click(buy(UIGameResults::CARD_INFINITE_AMMO)));
  ASSERT_TRUE(Until([&] { return !results->IsPurchasing() && results->inf && results->inf->IsActive(now); }));
  EXPECT_EQ(record.Geld, 0);
  EXPECT_NEAR((results->inf->ExpireDate - now).TotalMinutes(), 60.0, 0.1);
  driver.Frames(3);
  EXPECT_FALSE(card(UIGameResults::CARD_AMMO_1)->gameObject().activeSelf());
  EXPECT_NE(card(UIGameResults::CARD_INFINITE_AMMO)->lblAmount->text(), LocMan::Get("UI_EXPIRED_2"));
  EXPECT_GT(pushes, 0);
}

// The shop's money rules, each on a fresh match.
struct PurseCase {
  const char* name;
  int card;
  int cash, gold;
  int ammo;  // rounds the rifle carries
  int cashAfter, goldAfter;
  // The expected change, not the final amount: 10 for a lot of items, 30 for a lot of rounds, 0
  // when the purchase is refused.
  int gained;  // items or rounds added
  bool notice;
};

// WithParamInterface adds the parameter to a fixture that is already a test class through
// MatchPanels, so EnterMatch and the rest stay usable.
class ShopRules : public MatchPanels, public ::testing::WithParamInterface<PurseCase> {};

TEST_P(ShopRules, APurchaseIsPaidInFullOrNotAtAll) {
  const PurseCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(EnterMatch());
  ASSERT_NO_FATAL_FAILURE(RunRound());
  ASSERT_TRUE(ui.Click("HUD/btnPause"));
  ASSERT_TRUE(ui.Click(std::string(kPanel) + "tabs/btnTabShop"));
  driver.Frames(3);
  UserInfo& record = *player->CurrentPlayer;
  // Purse and rounds are set on the live record after the shop has opened, so the click has to
  // judge the present values and not ones taken when the cards were filled.
  record.Cash = c.cash;
  record.Geld = c.gold;
  WeaponBehavior* rifle = player->GetPlayerWeapons()->GetWeaponObject("ak47")->GetComponent<WeaponBehavior>();
  rifle->ammo = c.ammo;
  UIStoreItem* card = results->storeItems[static_cast<std::size_t>(c.card)].Get();
  HUDButton* button = dynamic_cast<HUDButton*>(card->HudButton.Get());
  // The ammunition card is measured by the rifle's rounds, the others by the HUD button's count;
  // without a HUD button both readings are 0.
  const int before = c.card == UIGameResults::CARD_AMMO_1 ? rifle->ammo : button ? button->OwnedItem : 0;
  PopupWindow* notice = PopupManager::Instance()->PopupNotice.Get();
  // Hidden first, so that a notice found active afterwards was raised by this purchase.
  if (notice) notice->gameObject().SetActive(false);

  ASSERT_TRUE(ui.Click(std::string(kPanel) + "cntShop/storeItem" + std::to_string(c.card) + "/btnBuy"));
  ASSERT_TRUE(Until([&] { return !results->IsPurchasing(); }));
  driver.Frames(2);
  EXPECT_EQ(record.Cash, c.cashAfter);
  EXPECT_EQ(record.Geld, c.goldAfter);
  const int after = c.card == UIGameResults::CARD_AMMO_1 ? rifle->ammo : button ? button->OwnedItem : 0;
  EXPECT_EQ(after - before, c.gained);
  const bool shownNotice = notice && notice->gameObject().activeSelf();
  EXPECT_EQ(shownNotice, c.notice);
}

// The values stand in member order: ExactlyTen starts with 500 cash, no gold and 150 rounds and
// ends with an empty purse, ten mines and no notice. BothPricesNoGold is one gold short and is
// refused although 1000 cash is there. AmmoAt900 still buys and ends at 930 rounds, while 901 are
// refused with the money in hand. The case names become part of the test names, so they have to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Purses, ShopRules,
    ::testing::Values(
        // The price of ten mines is 500: a purse that covers one mine but not ten gets none.
        PurseCase{"UnitButNotTen", UIGameResults::CARD_ITEM_1, 120, 0, 150, 120, 0, 0, true},
        PurseCase{"ExactlyTen", UIGameResults::CARD_ITEM_1, 500, 0, 150, 0, 0, 10, false},
        // Grenades priced in both currencies are paid in the gold the card shows.
        PurseCase{"BothPricesPayGold", UIGameResults::CARD_ITEM_2, 1000, 15, 150, 1000, 0, 10, false},
        PurseCase{"BothPricesNoGold", UIGameResults::CARD_ITEM_2, 1000, 14, 150, 1000, 14, 0, true},
        PurseCase{"AmmoAt900", UIGameResults::CARD_AMMO_1, 100, 0, 900, 0, 0, 30, false},
        PurseCase{"AmmoAt901", UIGameResults::CARD_AMMO_1, 100, 0, 901, 100, 0, 0, true},
        PurseCase{"AmmoShortOfCash", UIGameResults::CARD_AMMO_1, 99, 0, 150, 99, 0, 0, true}),
    [](const ::testing::TestParamInfo<PurseCase>& info) { return std::string(info.param.name); });

// An ad shows when the draw is at most the chance: with a chance of 30, a draw of 30 shows one and
// 31 does not. The pair 0 and 0 would pass by that comparison alone, so a chance of zero is an
// exception of its own.
TEST(MatchResultsRules, AnAdChanceOfZeroNeverShowsOneAndAHundredAlwaysDoes) {
  struct Case {
    int chance;
    int draw;
    bool shows;
  };
  // The cases give the chance first, whereas AdDrawShows takes the draw first.
  for (const Case& c : {Case{0, 1, false}, Case{0, 0, false}, Case{0, 100, false}, Case{100, 1, true}, Case{100, 100, true},
                        Case{30, 30, true}, Case{30, 31, false}})
    EXPECT_EQ(UIGameResults::AdDrawShows(c.draw, c.chance), c.shows) << c.chance << " / " << c.draw;
}

}  // namespace
}  // namespace online_test
