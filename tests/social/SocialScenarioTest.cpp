/*
 * Plays the game client against a backend and a chat server started by the fixture, while other
 * players act through clients of their own. StartStack brings up the servers, signs in as a guest
 * and stops in the main menu. From there the tests tap controls by path, let the other player act,
 * and run frames until the expected state shows. Waiting is done by running frames against a
 * condition, so a wait has to drive everything it depends on, including the test's own chat
 * client.
 */
#include "tests/backend/BackendScenario.h"

#include "engine/Analytics.h"
#include "services/chat/ChatClient.h"
#include "services/chat/server/ChatServer.h"
#include "frontend/UITutorialManager.h"
#include "social/ChatManager.h"
#include "social/LeaderboardManager.h"
#include "social/SocialManager.h"
#include "social/UIChat.h"
#include "social/UIFriendItem.h"
#include "social/UIFriends.h"
#include "social/UILeaderboard.h"
#include "social/UILeaderboardItem.h"
#include "social/UIProfilePanel.h"
#include "social/UIRatePopup.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "social/UISocialManager.h"
#include "social/CountryManager.h"
#include "ui/UIInput.h"
#include "ui/UITextList.h"

namespace backend_test {
namespace {

// The game in the main menu as one player, with the chat service beside the backend; other
// players act through clients of their own.
class SocialScenario : public BackendScenario {
 protected:
  // Owns the other player's client, so it can be moved but not copied. The helpers below take it
  // by reference.
  struct Other {
    std::unique_ptr<services::CloudClient> client;
    std::string id;
  };

  // Call this first in each test. The order matters: the backend settings supply the chat server's
  // secret, the chat port is read after that server has started, and the address override must be
  // in place before the client starts.
  void StartStack() {
    settings_ = ServerSettings();
    // Scores follow the reported experience at once here; the bound has the backend's test.
    settings_.limits.maxScorePerHour = 0;
    std::string error;
    ASSERT_TRUE(backend_.Start(settings_, error)) << error;
    services::chat::ChatServerSettings chat = services::chat::ChatServerSettings::Defaults();
    // The backend issues the chat tickets and the chat server checks them, so both need the same
    // secret.
    chat.ticketSecret = settings_.ticketSecret;
    chat_ = std::make_unique<services::chat::ChatServer>(chat);
    ASSERT_TRUE(chat_->Start(&error)) << error;
    engine::Settings::SetOverride("chat_address", "127.0.0.1:" + std::to_string(chat_->Port()));
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return Shown("btnGuest"); }));
    Tap("btnGuest");
    Tap("btnPlayGuest");
    ASSERT_TRUE(ReachMenu());
    // A returning player: the guided tutorial, which holds every other button, is behind him.
    if (UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>()) tutorial->FinishTutorial();
    // The condition only counts, which turns RunUntil into a fixed wait: it becomes true on the
    // 181st check. The tutorial is then looked up again, since the earlier pointer might not
    // outlast those frames.
    int frames = 0;
    RunUntil([&] { return ++frames > 180; });
    if (UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>()) tutorial->EnableAllButtons();
    me_ = Cloud()->DravekId;
  }

  // The client stops before the servers it talks to. chat_ is still null if StartStack gave up
  // before creating the chat server.
  void TearDown() override {
    StopClient();
    if (chat_) chat_->Stop();
    BackendScenario::TearDown();
  }

  // Signs in a guest and gives it a display name. Use a different device text for each player, as
  // that is what sets the guests apart. The error callback also sets done, so a refusal is
  // reported at once instead of being waited out.
  Other Player(const std::string& device, const std::string& name) {
    Other other{RawClient(), {}};
    EXPECT_EQ(LoginGuest(*other.client, device, true), 0);
    other.id = other.client->PlayerId();
    Await(*other.client, [&](bool& done) {
      other.client->UpdateUserTitleDisplayName(
          name, [&](const std::string&) { done = true; }, [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
    });
    return other;
  }

  // Calls a backend function as the other player and returns its result. On an error the test is
  // marked as failed and the caller gets a default Json, so reading keys from the answer makes
  // sense only after a success.
  Json Function(Other& other, const std::string& name, const Json& parameter) {
    Json answer;
    Await(*other.client, [&](bool& done) {
      other.client->ExecuteFunction(
          name, parameter, false, [&](const services::FunctionResult& r) { answer = r.functionResult, done = true; },
          [&](const services::CloudError& e) { ADD_FAILURE() << name << ": " << e.message, done = true; });
    });
    return answer;
  }

  // Writes user data as the other player. The map is moved into the request, so the lambda must
  // not be run twice.
  void SetUserData(Other& other, services::CloudStringMap data) {
    Await(*other.client, [&](bool& done) {
      other.client->UpdateUserData(std::move(data), {}, [&] { done = true; },
                                   [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
    });
  }

  // Fails the test when the tap does not reach its target and gives the reason. Use ui_->Click
  // directly where an undelivered tap is acceptable.
  void Tap(const std::string& path) {
    const ui::TouchResult result = ui_->Click(path);
    EXPECT_TRUE(result.delivered) << path << ": " << result.reason;
  }

  // Both lookups are dereferenced unchecked, so use them only once StartStack has reached the
  // menu.
  SocialManager& Social() { return *engine::FindObjectOfType<SocialManager>(); }
  UIFriends& FriendsPanel() { return *engine::FindObjectOfType<UIFriends>(true); }

  // Lists the names in row order and skips rows whose reference is empty, so it can be polled
  // while the list changes.
  std::vector<std::string> RowNames(UIFriends& panel) {
    std::vector<std::string> names;
    for (const auto& row : panel.friendList)
      if (const UIFriendItem* item = row.Get()) names.push_back(item->pName.value());
    return names;
  }

  // Refreshes the social data every half second of frames, as refresh signals would, until the
  // condition holds; with `frames`, for that many frames whatever holds.
  bool RefreshUntil(const std::function<bool()>& done) {
    // Counting starts at 0, so the first refresh goes out on the first check and the next ones on
    // checks 31 and 61.
    int frame = 0;
    return RunUntil([&] {
      if (frame++ % 30 == 0) Cloud()->RefreshSocialData();
      return done();
    });
  }
  // RefreshFor(120) makes 121 checks and refreshes at frames 0, 30, 60, 90 and 120, five times in
  // all.
  void RefreshFor(int frames) {
    int frame = 0;
    RunUntil([&] {
      if (frame % 30 == 0) Cloud()->RefreshSocialData();
      return ++frame > frames;
    });
  }

  std::unique_ptr<services::chat::ChatServer> chat_;
  // Own player id, set as the last step of StartStack because it exists only after the sign-in.
  std::string me_;
};

// Follows one friendship from search to removal, checking the panel on this side and the stored
// data on Ben's. Each step waits for the one before it, since a request or removal reaches the
// other side only through the backend.
TEST_F(SocialScenario, FindRequestAcceptAndRemoveAFriendThroughTheFriendsPanel) {
  StartStack();
  Other ben = Player("device-ben", "Benno");

  Tap("footerButtons/btnSocial");
  ASSERT_TRUE(Shown("FriendsPanel"));
  Tap("btnTabFindFriends");
  EXPECT_TRUE(Shown("FriendsPanel/cntFindFriend"));
  EXPECT_FALSE(Shown("FriendsPanel/lblOnlineFriends"));
  ASSERT_TRUE(ui_->Type("searchInput", "Nobody"));
  Tap("btnFind");
  // The message quotes the searched name, which shows that this search has finished before the
  // next one starts.
  ASSERT_TRUE(RunUntil([&] { return Label("FriendsPanel/lblWait").find("\"Nobody\"") != std::string::npos; }));
  ASSERT_TRUE(ui_->Type("searchInput", "Benno"));
  Tap("btnFind");
  ASSERT_TRUE(RunUntil([&] { return RowNames(FriendsPanel()) == std::vector<std::string>{"Benno"}; }));
  // A search neither makes a friendship nor fills a list.
  EXPECT_EQ(Social().LastFriendListCount, 0);

  // Rows are created at run time, so the row gets a name of its own that the tap path can use.
  FriendsPanel().friendList.front()->gameObject().SetName("rowBenno");
  Tap("rowBenno/addFriendsView/btnSendRequest");
  ASSERT_TRUE(RunUntil([&] {
    // The request is stored with the receiver under "req_" plus the sender's id, and its value
    // starts with "rec_". The key is tested first because the value can be read only if it exists.
    const Json data = Function(ben, "getSocialData", Json::object())["result"]["Data"];
    return data.contains("req_" + me_) && data["req_" + me_]["Value"].get<std::string>().starts_with("rec_");
  }));
  // 2 s later the own list refreshes: the request is pending and counted on its tab.
  ASSERT_TRUE(RunUntil([&] { return Social().GetPendingRequestsCount() == 1; }));
  Tap("btnTabPending");
  ASSERT_TRUE(RunUntil([&] { return RowNames(FriendsPanel()) == std::vector<std::string>{"Benno"}; }));
  EXPECT_EQ(Label("btnTabPending/lblTab"), LocMan::Get("UI_TAB_PENDING") + " [1]");

  // Ben accepts; this side completes the friendship on its next refresh.
  Function(ben, "acceptFriendRequest", {{"playerID", me_}});
  ASSERT_TRUE(RefreshUntil([&] { return Social().HasFriendIdInClientList(ben.id); }));
  EXPECT_EQ(Social().GetFriendsArray(), std::vector<std::string>{"Benno"});
  EXPECT_EQ(Social().GetPendingRequestsCount(), 0);
  // The result is ignored on purpose of the check below: only the label counts here, not whether
  // the tap was delivered.
  ui_->Click("btnTabPending");
  EXPECT_EQ(Label("btnTabPending/lblTab"), LocMan::Get("UI_TAB_PENDING")) << "no count left behind at 0";
  Tap("btnTabFriends");
  ASSERT_TRUE(RunUntil([&] { return RowNames(FriendsPanel()) == std::vector<std::string>{"Benno"}; }));

  // Ben removes the friendship; it goes from this side too, and stays gone.
  Function(ben, "removeFriend", {{"removeID", me_}});
  ASSERT_TRUE(RefreshUntil([&] { return !Social().HasFriendIdInClientList(ben.id) && Social().LastFriendListCount == 0; }));
  // A leftover entry on either side could bring the friendship back on a later refresh, so several
  // more run before the final checks.
  RefreshFor(120);
  EXPECT_FALSE(Social().HasFriendIdInClientList(ben.id));
  const Json bens = Function(ben, "getSocialData", Json::object())["result"]["Data"];
  EXPECT_FALSE(bens.contains("friend_" + me_)) << bens.dump();
}

// Feeds the map straight to RefreshRequests, with no backend involved. The 30 friends alone would
// be over the limit if they counted, yet 19 requests give a count of 19. The 20th entry fills the
// limit, and the next send shows the notice.
TEST_F(SocialScenario, TheRequestLimitCountsRequestsOnly) {
  StartStack();
  SocialManager& social = Social();
  SocialManager::SocialMap data;
  for (int i = 0; i < 30; ++i) data["friend_f" + std::to_string(i)] = "fr";
  for (int i = 0; i < 19; ++i) data["req_r" + std::to_string(i)] = "sent_p" + std::to_string(i);
  social.RefreshRequests(data);
  EXPECT_EQ(social.LastRequestCount, 19);
  data["req_r19"] = "sent_p19";
  social.RefreshRequests(data);
  social.SendFriendRequest("someone", "Someone", "hi");
  EXPECT_TRUE(Shown("PopupNotice"));
  EXPECT_EQ(Label("PopupNotice/lblMessage"), LocMan::Get("UI_REQUEST_LIMIT"));
}

TEST_F(SocialScenario, PlayerCardShowsTheOtherPlayersPublicData) {
  StartStack();
  Other ben = Player("device-ben", "Benno");
  // Gold is written together with the values the card shows, as the one entry that must not reach
  // another player.
  SetUserData(ben, {{"lvl", "7"}, {"xp", "120"}, {"next_lvl_up", "900"}, {"country_code", "de"}, {"tot_xp", "4321"},
                    {"total_stats", R"({"$type":"Dictionary[[String],[String]]","multi_tot_kills":"7","multi_tot_deaths":"2","single_tot_kills":"1"})"},
                    {"gold", "999999"}});
  Function(ben, "refreshPlayerStats", Json::object());

  engine::FindObjectOfType<UIRemotePlayerPopupMenu>()->ShowMenu(ben.id, "Benno");
  Tap("btnPlayerCard");
  ASSERT_TRUE(RunUntil([&] { return Shown("ProfilePanel/container"); }));
  // The score comes from tot_xp and gets a thousands separator, and the country code is turned to
  // upper case.
  EXPECT_EQ(Label("ProfilePanel/container/lblPlayerScore"), "4,321");
  EXPECT_EQ(Label("ProfilePanel/container/lblCountry"), "DE");
  EXPECT_EQ(Label("ProfilePanel/container/rankModule/lblLVL"), "7");
  EXPECT_FALSE(Shown("ProfilePanel/container/btnEditName")) << "another player's card";
  UIProfilePanel& card = *engine::FindObjectOfType<UIProfilePanel>(true);
  ASSERT_TRUE(card.totals);
  EXPECT_FALSE(card.totals->contains("gold"));
  card.ShowStats(GameType::NETWORK);
  // Kills per death from the multiplayer totals: 7 / 2 = 3.5. The single-player kill must not be
  // mixed in, as 8 / 2 would give 4.
  EXPECT_EQ(Label("ProfilePanel/container/stats/stat2/lblValue"), "3.5");
  EXPECT_TRUE(Shown("ProfilePanel/container/stats/stat0"));
  card.ShowStats(GameType::LOCAL);
  EXPECT_FALSE(Shown("ProfilePanel/container/stats/stat0"));
}

// Thirty players score 1000 to 1290 in steps of 10, so P129 leads with 1290. With the player's own
// row the board has 31 rows: a full page of 25 and a second page of 6, ranked 26 to 31.
TEST_F(SocialScenario, LeaderboardsPageHighlightAndFilterByPlayerId) {
  StartStack();
  std::vector<Other> others;
  for (int i = 0; i < 30; ++i) {
    others.push_back(Player("device-p" + std::to_string(i), "P" + std::to_string(100 + i)));
    SetUserData(others.back(), {{"tot_xp", std::to_string(1000 + i * 10)}, {"country_code", "pl"}});
    Function(others.back(), "refreshPlayerStats", Json::object());
  }
  // The player's own score is on the board too (the last row: no experience yet).
  Cloud()->UpdatePlayerStats();
  // UpdatePlayerStats is called without a callback, so the log line is what tells that it ran.
  // Opening the board earlier could leave out the player's own row.
  ASSERT_TRUE(RunUntil([&] { return Logs().Contains("refreshPlayerStats: "); }));

  Tap("btnLeaderboards");
  UILeaderboard& board = *engine::FindObjectOfType<UILeaderboard>(true);
  ASSERT_TRUE(RunUntil([&] { return board.leaderBoardItems.size() == 25; }));
  EXPECT_EQ(board.leaderBoardItems.front()->playerName, "P129");
  EXPECT_EQ(board.leaderBoardItems.front()->lblRank->text(), "1.");
  Tap("LeaderboardPanel/btnPageNext");
  ASSERT_TRUE(RunUntil([&] { return board.CurrentPos == 25 && board.leaderBoardItems.size() == 6; }));
  EXPECT_EQ(board.leaderBoardItems.front()->lblRank->text(), "26.");
  // The second page holds 6 rows, so this tap must leave the position at 25 instead of moving on
  // to an empty page at 50.
  Tap("LeaderboardPanel/btnPageNext");
  EXPECT_EQ(board.CurrentPos, 25) << "a page of fewer than 25 rows has no next";
  for (const auto& row : board.leaderBoardItems) {
    EXPECT_EQ(row->IsHighlighted(), row->DravekID == me_) << row->playerName;
  }
  EXPECT_EQ(board.leaderBoardItems.back()->DravekID, me_);

  // The friends board keeps only shown friends and the player, by id.
  Social().cacheFriends = std::vector<services::FriendInfo>{{others[3].id, "P103"}};
  // The second entry has the friend's display name but another id. It must be dropped, which a
  // filter by name would not do. The player stays in without being in the friend list.
  const auto kept = LeaderboardManager::GetLeaderboardWithFriends(
      {{others[3].id, "P103", 5, 0}, {others[4].id, "P103", 4, 1}, {me_, "me", 3, 2}});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].playerId, others[3].id);
  EXPECT_EQ(kept[1].playerId, me_);

  // The same code the other players were given, so the country board has enough rows for a full
  // page.
  SaveManager::SetString("country_code", "pl");
  Tap("LeaderboardPanel/btnPageFirst");
  Tap("btnTabLeaderCountry");
  // The type is checked with the row count because 25 rows of the previous board would satisfy the
  // count alone.
  ASSERT_TRUE(RunUntil([&] {
    return board.Type == UILeaderboard::LeaderboardType::Country && board.leaderBoardItems.size() == 25;
  }));
  Tap("LeaderboardPanel/btnPageMine");
  ASSERT_TRUE(RunUntil([&] { return !board.leaderBoardItems.empty(); }));
  EXPECT_FALSE(board.ShowMyPos) << "around the player once only";
}

// Takes chat through its whole course: a line to the global channel, the answer, a friend coming
// online, a private line and his leaving. Ben's client is not driven by the game's frames, so the
// waits on his traffic call benChat.Service() themselves.
TEST_F(SocialScenario, ChatInTheGlobalChannelAndPrivatelyWithFriendsOnline) {
  StartStack();
  Other ben = Player("device-ben", "Benno");
  // Ben's chat client, proven by his own backend ticket.
  struct Listener : services::chat::ChatClientListener {
    std::vector<std::string> channelLines, privateLines;
    bool connected = false;
    void OnConnected() override { connected = true; }
    void OnGetMessages(const std::string&, const std::vector<std::string>&, const std::vector<std::string>& m) override {
      channelLines.insert(channelLines.end(), m.begin(), m.end());
    }
    void OnPrivateMessage(const std::string&, const std::string& m, const std::string&) override { privateLines.push_back(m); }
  } listener;
  services::chat::ChatClient benChat(listener);
  benChat.SetServer("127.0.0.1", chat_->Port());
  std::string ticket;
  Await(*ben.client, [&](bool& done) {
    ben.client->GetServiceTicket("chat", [&](const services::ServiceTicketResult& t) { ticket = t.ticket, done = true; },
                                 [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
  });
  // Chat ids join player id and name with {*}, the form that ChatManager::GetValueFromUserID takes
  // apart.
  const std::string benChatId = ben.id + "{*}Benno";
  ASSERT_TRUE(benChat.Connect(engine::Settings::GetString("chat_app_id"), "1.32", benChatId, ticket));
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return listener.connected;
  }));
  benChat.Subscribe({"global"}, 100);

  ChatManager& chat = *engine::FindObjectOfType<ChatManager>();
  // The game has its own connection, so wait until it is in the channel as well before a line is
  // typed.
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return chat.IsConnected() && chat.GetChannel("global");
  }));
  Tap("footerButtons/btnChat");
  ASSERT_TRUE(RunUntil([&] { return Shown("ChatWindow"); }));
  ASSERT_TRUE(ui_->Type("inputSend", "[FF0000]hello all"));
  Tap("btnSend");
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return !listener.channelLines.empty();
  }));
  // The markup travels unchanged and is taken out only for display: Ben's client gets the raw
  // text, while the window checked further down must not contain the colour tag.
  EXPECT_NE(listener.channelLines.back().find("\n[FF0000]hello all\n"), std::string::npos);

  benChat.PublishMessage("global", ChatManager::AddDateToMessage("hi back"));
  UIChat& window = *engine::FindObjectOfType<UIChat>(true);
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    // Name and text must be in the same block. "[-]" closes the colour around the sender's name,
    // so the match is on Ben as the sender and not on a mention of him.
    for (const auto& block : window.chatList->paragraphs())
      if (block.find("Benno[-]") != std::string::npos && block.find("hi back") != std::string::npos) return true;
    return false;
  }));
  for (const auto& block : window.chatList->paragraphs())
    if (block.find("hello all") != std::string::npos) {
      EXPECT_EQ(block.find("[FF0000]"), std::string::npos) << block;
    }

  // Ben becomes a friend: he shows online in the window, and a click on his row selects him.
  Social().SendFriendRequest(ben.id, "Benno", "hi");
  // Ben must have received the request before he accepts it, so his stored data is polled first.
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return Function(ben, "getSocialData", Json::object())["result"]["Data"].contains("req_" + me_);
  }));
  Function(ben, "acceptFriendRequest", {{"playerID", me_}});
  ASSERT_TRUE(RefreshUntil([&] {
    benChat.Service();
    return Social().HasFriendIdInClientList(ben.id);
  }));
  // Hands the friend to the chat directly, so the window's list does not depend on another part
  // passing him on.
  chat.AddFriends({{ben.id, "Benno"}});
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return window.friendList.size() == 1;
  }));
  // The private line below names no receiver, so the selection decides who gets it.
  EXPECT_EQ(window.SelectedFriend()->FullChatID, benChatId);
  Tap("btnTabChatPrivate");
  ASSERT_TRUE(ui_->Type("inputSend", "psst"));
  Tap("btnSend");
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return !listener.privateLines.empty();
  }));
  EXPECT_NE(listener.privateLines.back().find("psst"), std::string::npos);
  EXPECT_FALSE(Logs().Contains("psst")) << "private lines stay out of the log";

  // The menu of a line's sender opens from the line's link.
  engine::FindObjectOfType<UIRemotePlayerPopupMenu>()->ShowMenu(benChatId);
  // The menu was opened with the full chat id and must keep only the part before {*}, since that
  // is the id the backend knows.
  EXPECT_EQ(engine::FindObjectOfType<UIRemotePlayerPopupMenu>()->id, ben.id);

  // Ben is still a friend after this, but the window lists friends who are online, so his row has
  // to go. His client is serviced on while the wait lasts.
  benChat.Disconnect();
  ASSERT_TRUE(RunUntil([&] {
    benChat.Service();
    return window.friendList.empty();
  }));
}

TEST_F(SocialScenario, RatingEventsCarryTheirValuesAndSupportMailHidesTheDeviceId) {
  StartStack();
  engine::Analytics::ClearRecorded();
  // Checked before the next line dereferences the same lookup.
  ASSERT_TRUE(engine::FindObjectOfType<UIRatePopup>(true));
  engine::GameObject& rate = engine::FindObjectOfType<UIRatePopup>(true)->gameObject();
  rate.SetActive(true);
  EXPECT_NE(Label("PopupRate/lblTitle").find("Ashfang"), std::string::npos);
  Tap("PopupRate/btnLater");
  // Frames run between the taps so that each reopening starts after the previous tap has taken
  // effect.
  driver_->Frames(70);
  rate.SetActive(true);
  Tap("PopupRate/btnLater");
  driver_->Frames(70);
  rate.SetActive(true);
  Tap("PopupRate/btnRate45");
  const auto events = engine::Analytics::Recorded();
  ASSERT_GE(events.size(), 3u);
  // Two taps on Later come before the rating, and the event carries the value 2. The number is
  // written without quotes, so it must be sent as a number and not as text.
  EXPECT_EQ(engine::Analytics::ToJson(events.back()), R"({"name":"RateApp45","parameters":{"eventValue":2}})");
  EXPECT_TRUE(SaveManager::GetBool("was_rated", false));

  // Opened addresses add up, so the list is cleared to make the count below cover the btnRate13
  // tap alone.
  engine::Application::ClearOpenedURLs();
  rate.SetActive(true);
  Tap("PopupRate/btnRate13");
  const auto urls = engine::Application::openedURLs();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_TRUE(urls[0].starts_with("mailto:support%40ashfang.example?subject=")) << urls[0];
  EXPECT_NE(urls[0].find("SUPPORT&body="), std::string::npos);
  // The mail may carry only the hashed device id, so the raw one must be absent and the hash
  // present.
  EXPECT_EQ(urls[0].find(engine::Application::deviceUniqueIdentifier()), std::string::npos);
  EXPECT_NE(urls[0].find(UISocialManager::HashedDeviceId()), std::string::npos);
  // The body is percent-encoded: %3A is a colon and %20 a space. find returns npos, the largest
  // value, for a missing text, so the chain below also breaks if OS, Device or User ID is absent.
  const auto os = urls[0].find("OS%3A"), device = urls[0].find("Device%3A"), user = urls[0].find("User%20ID"),
             version = urls[0].find("App%20version");
  EXPECT_TRUE(os < device && device < user && user < version) << urls[0];
}

}  // namespace
}  // namespace backend_test
