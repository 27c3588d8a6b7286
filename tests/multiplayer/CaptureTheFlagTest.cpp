/*
 * Plays capture-the-flag rounds between the game client and plain room peers, and checks that the
 * master alone decides who takes, drops, returns or scores a flag. In the CaptureTheFlag tests the
 * game is the master; Joiner adds peers, and moving a peer's replica with Place stands in for that
 * player walking. Results are read from the calls each peer heard, from room and player properties
 * and from the news feed. Calls take time to arrive, so a check that nothing happened first waits
 * on a Barrier, a later call or a set time. The last test turns the roles round and lets the game
 * join another master's match.
 */
#include "tests/multiplayer/FlagScenario.h"

#include "engine/physics/Physics.h"
#include "ui/Markup.h"
#include "ui/UILabel.h"

namespace online_test {
namespace {

using services::rooms::RpcTarget;
using services::rooms::Vec3;

class CaptureTheFlag : public FlagScenario {};

TEST_F(CaptureTheFlag, FlagCallsCountOnlyFromTheMasterAndFeedNamesStayText) {
  PlayCaptureTheFlagAlone();
  Player& beta = Joiner("beta", kBlue);
  Player& gamma = Joiner("gamma", kBlue);
  RemotePlayer& local = *LocalAvatar();
  TeamFlag& red = *TeamFlag::FindBaseFlag(kRed);
  ASSERT_EQ(red.transform().position(), engine::GameObject::Find("RedFlagLoc")->transform().position());

  // Every call a flag or its carrier takes, made up by a player who is not the master.
  services::rooms::RoomClient& forger = *beta.client;
  // Each made-up pickup names the enemy's flag for its target, blue for the red local player and
  // red for blue gamma, so the sender is the one thing wrong with it.
  forger.Rpc(local.ViewID, "PickupFlag", RpcTarget::All, {kBlue});
  forger.Rpc(gamma.view, "PickupFlag", RpcTarget::All, {kRed});
  forger.Rpc(red.ViewID, "ShowClientDroppedFlag", RpcTarget::All, {Vec3{0, 1, 0}});
  // This one goes to the master alone. If the master believed it, it would send out a
  // ShowClientDroppedFlag of its own, which gamma would count as a second one below.
  forger.Rpc(red.ViewID, "ShowDroppedFlag", RpcTarget::MasterClient, {Vec3{0, 1, 0}});
  // Tries to turn the red base flag blue; red.Flag must still be kRed afterwards.
  forger.Rpc(red.ViewID, "RPC_SetFlagProperties", RpcTarget::AllBuffered, {std::uint8_t{0}, kBlue});
  forger.Instantiate(std::string(TeamFlag::TEMPLATE), {1, 0, 1}, {}, 0, true);
  // A name with markup, announced last: once it shows, every call before it has arrived.
  forger.Rpc(NetworkNewsfeed::NEWSFEED_VIEW_ID, "RPC_AddJoinedOrLeft", RpcTarget::All,
             {std::string("[FF0000]Evil[-] :gold:"), true});
  ASSERT_TRUE(Until([&] { return FeedText().find("Evil") != std::string::npos; }));

  EXPECT_EQ(HasFlag(game(), game().LocalActor()), 0) << "a forged pickup gave the local player a flag";
  // A replica without a flag object and one whose flag object is inactive both count as carrying
  // nothing.
  EXPECT_FALSE(ReplicaOf(gamma).flagObject && ReplicaOf(gamma).flagObject->gameObject().activeSelf());
  EXPECT_FALSE(red.dropOffFlag->gameObject().activeSelf()) << "a forged call showed a dropped flag";
  EXPECT_EQ(red.Flag, kRed);
  // The feed showing the name in the game says nothing about gamma, who receives the calls
  // separately and so needs a wait of its own before its count is read.
  ASSERT_TRUE(Until([&] { return gamma.Count("RPC_AddJoinedOrLeft") == 1; }));
  EXPECT_EQ(gamma.Count("ShowClientDroppedFlag"), 1) << "only the forger's own broadcast, nothing from the master";
  int bases = 0;
  for (TeamFlag* flag : engine::FindObjectsOfType<TeamFlag>(true)) bases += flag->Type == FlagType::PICKUP_DROP_OFF_POINT;
  EXPECT_EQ(bases, 2) << "a player planted a flag of his own";

  // The name reads as written: no colour of its own and no gold sprite.
  EXPECT_NE(FeedText().find("[FF0000]Evil[-] :gold: joined the game"), std::string::npos) << FeedText();
  // The label's raw text is parsed because plain text could read correctly and still be drawn with
  // a sprite or in pure red, which is what [FF0000] would give.
  const ui::ParsedMarkup parsed = ui::Markup::Parse(NetworkNewsfeed::Instance()->lblMessage->text());
  for (const ui::MarkupRun& run : parsed.runs) {
    EXPECT_TRUE(run.sprite.empty());
    if (run.text.find("Evil") != std::string::npos) {
      EXPECT_FALSE(run.colored && run.color == engine::Color(1, 0, 0, 1));
    }
  }
}

TEST_F(CaptureTheFlag, ABaseFlagRaceGoesToOnePlayerWhoScoresWithIt) {
  PlayCaptureTheFlagAlone();
  Player& beta = Joiner("beta", kBlue);
  Player& gamma = Joiner("gamma", kBlue);
  RemotePlayer& b = ReplicaOf(beta);
  RemotePlayer& g = ReplicaOf(gamma);
  RemotePlayer& local = *LocalAvatar();

  // The own base without a flag: only the warning.
  Place(local, Base(kRed));
  Barrier();
  EXPECT_TRUE(driver.logs().Contains("You need to take enemy's flag! Go to enemy base"));
  EXPECT_EQ(beta.Count("PickupFlag"), 0);
  Away(local);

  // Both blue players reach the red flag in the same step.
  Place(b, Base(kRed));
  Place(g, Base(kRed));
  ASSERT_TRUE(Until([&] { return beta.Count("PickupFlag") > 0; }, 5.0f));
  // The wait above ends at the first pickup heard. A second one could still be on its way, so the
  // Barrier lets it arrive before the counts are compared with 1.
  Barrier();
  ASSERT_EQ(beta.Count("PickupFlag", kRed), 1) << "the red flag went to more than one player";
  ASSERT_EQ(gamma.Count("PickupFlag", kRed), 1);
  // The pickup is sent to everyone, so beta hears it whoever won. The view it was called on tells
  // whose avatar got the flag.
  bool betaHasIt = false;
  for (const Heard& h : beta.heard)
    if (h.method == "PickupFlag") betaHasIt = h.viewId == beta.view;
  Player& carrier = betaHasIt ? beta : gamma;
  RemotePlayer& carrierAvatar = betaHasIt ? b : g;
  EXPECT_EQ(TeamFlag::FindBaseFlag(kRed)->CarrierActor(), carrier.client->LocalActor());
  // Every other peer shows the flag on the carrier's avatar.
  ASSERT_TRUE(carrierAvatar.flagObject);
  EXPECT_TRUE(carrierAvatar.flagObject->gameObject().activeSelf());
  EXPECT_EQ(carrierAvatar.flagObject->Flag, kRed);
  Away(b);
  Away(g);

  // The carrier's own peer keeps the flag in its property, as its owner's set-up writes it.
  services::rooms::PropertyTable table = carrier.client->LocalPlayer()->properties;
  services::rooms::SetProperty(table, "PHF", kRed);
  carrier.client->SetPlayerProperties(carrier.client->LocalActor(), table);

  // The red flag at the red base is no capture; at the blue base it is blue's.
  Place(carrierAvatar, Base(kBlue));
  ASSERT_TRUE(Until([&] { return RoomInt(*carrier.client, "CTFB") == 1; }, 5.0f));
  EXPECT_EQ(RoomInt(*carrier.client, "CTFR"), 0);
  // The reason travels as the call's argument: SCORED after a capture, RETURNED when a team's own
  // flag comes home, and DROPPED for the flags cleared at the end of a match.
  ASSERT_TRUE(Until([&] { return carrier.Count("DropFlag", static_cast<int>(FlagEvent::SCORED)) == 1; }, 5.0f));
  EXPECT_EQ(carrier.Count("DropFlag", static_cast<int>(FlagEvent::DROPPED)), 0) << "one capture is no match end";
  EXPECT_EQ(TeamFlag::FindBaseFlag(kRed)->CarrierActor(), 0);
  EXPECT_TRUE(Until([&] { return !carrierAvatar.flagObject->gameObject().activeSelf(); }, 5.0f));
  ASSERT_TRUE(Until([&] { return FeedText().find("scores for Blue team") != std::string::npos; }, 5.0f)) << FeedText();
  // Walking out and back in with the same flag scores nothing more.
  Away(carrierAvatar);
  // The avatar has to be seen outside the base for a moment. Without the pause the two moves could
  // cancel out, and no second entry would be tested.
  driver.Seconds(0.3f);
  Place(carrierAvatar, Base(kBlue));
  Barrier();
  EXPECT_EQ(RoomInt(*carrier.client, "CTFB"), 1);
  EXPECT_EQ(carrier.Count("DropFlag", static_cast<int>(FlagEvent::SCORED)), 1);
}

TEST_F(CaptureTheFlag, AFallenCarriersFlagLiesOnTheGroundOnceAndIsReturnedHome) {
  PlayCaptureTheFlagAlone();
  Player& beta = Joiner("beta", kBlue);
  Player& gamma = Joiner("gamma", kBlue);
  RemotePlayer& local = *LocalAvatar();
  TeamFlag& blue = *TeamFlag::FindBaseFlag(kBlue);

  Place(local, Base(kBlue));
  ASSERT_TRUE(Until([&] { return HasFlag(game(), game().LocalActor()) == kBlue; }, 5.0f));
  ASSERT_TRUE(Until([&] { return FeedText().find("Alpha picked up Blue team flag") != std::string::npos; }, 5.0f))
      << FeedText();

  // The carrier dies a few metres from the base, standing on open ground.
  const engine::Vector3 death = Base(kBlue) + engine::Vector3(0.0f, 1.0f, 3.0f);
  Away(local);
  // The death is staged by hand: position first, because the flag's resting place is worked out
  // from it, then the state, then the drop itself. The local player's flag property is cleared at
  // once, so it is checked without a wait.
  local.transform().SetPosition(death);
  local.IsDead = true;
  local.IsReady = false;
  local.DropFlagOnDeath();
  EXPECT_EQ(HasFlag(game(), game().LocalActor()), 0);
  ASSERT_TRUE(Until([&] { return blue.dropOffFlag->gameObject().activeSelf(); }, 5.0f));
  const engine::Vector3 lying = blue.dropOffFlag->transform().position();
  EXPECT_NEAR(lying.x, death.x, 1e-3);
  EXPECT_NEAR(lying.z, death.z, 1e-3);
  EXPECT_NEAR(lying.y, -1.0f, 1e-3) << "the ground's top, lowered by one";
  EXPECT_TRUE(blue.IsLying());
  ASSERT_TRUE(Until([&] { return FeedText().find("Alpha dropped Blue team flag") != std::string::npos; }, 5.0f));
  // Asking again lays no second flag.
  local.FindFlagAndSendShowRPC(kBlue);
  Barrier();
  EXPECT_EQ(beta.Count("ShowClientDroppedFlag"), 1);

  // While it lies there the blue base has no flag to give: back in the fight, the red player
  // finds nothing at the base.
  local.IsDead = false;
  local.IsReady = true;
  Place(local, Base(kBlue));
  Barrier();
  EXPECT_EQ(HasFlag(game(), game().LocalActor()), 0);
  EXPECT_EQ(beta.Count("PickupFlag"), 1) << "a second blue flag was taken while the first lies on the ground";
  Away(local);

  // Two blue players reach it at once: one takes it, told to him alone.
  const int betaBefore = beta.Count("PickupFlag");
  const int gammaBefore = gamma.Count("PickupFlag");
  RemotePlayer& b = ReplicaOf(beta);
  RemotePlayer& g = ReplicaOf(gamma);
  // The flag lies at y = -1, but the avatars are put at ground height, where players stand.
  Place(b, {lying.x, 0.0f, lying.z});
  Place(g, {lying.x, 0.0f, lying.z});
  ASSERT_TRUE(Until([&] { return beta.Count("HideDroppedFlag") == 1; }, 5.0f));
  Barrier();
  EXPECT_EQ(beta.Count("HideDroppedFlag"), 1);
  // A pickup sent to the taker alone adds 1 + 0 or 0 + 1. Sent to everyone, as at a base, it would
  // add 1 + 1 = 2 even with a single taker.
  EXPECT_EQ(beta.Count("PickupFlag") - betaBefore + gamma.Count("PickupFlag") - gammaBefore, 1)
      << "the dropped flag went to two players";
  EXPECT_FALSE(blue.dropOffFlag->gameObject().activeSelf());
  // Once hidden, the dropped flag goes back to its base position, ready for the next drop.
  EXPECT_EQ(blue.dropOffFlag->transform().position(), blue.transform().position());
  Player& taker = beta.Count("PickupFlag") > betaBefore ? beta : gamma;
  RemotePlayer& takerAvatar = &taker == &beta ? b : g;
  EXPECT_FALSE(takerAvatar.flagObject && takerAvatar.flagObject->gameObject().activeSelf())
      << "the others show no prop on a dropped flag's taker";
  Away(b);
  Away(g);

  // The own flag carried home is a return: no score.
  Place(takerAvatar, Base(kBlue));
  // Blue flag, blue carrier, blue base: the call says RETURNED and neither team's counter moves.
  ASSERT_TRUE(Until([&] { return taker.Count("DropFlag", static_cast<int>(FlagEvent::RETURNED)) == 1; }, 5.0f));
  EXPECT_EQ(RoomInt(game(), "CTFB"), 0);
  EXPECT_EQ(RoomInt(game(), "CTFR"), 0);
  EXPECT_EQ(blue.CarrierActor(), 0);
  ASSERT_TRUE(Until([&] { return FeedText().find("returned Blue team flag") != std::string::npos; }, 5.0f));
}

TEST_F(CaptureTheFlag, TheFifthCaptureEndsTheMatch) {
  PlayCaptureTheFlagAlone();
  Player& beta = Joiner("beta", kBlue);
  int ended = 0;
  // Calls are counted rather than just noted, so the wait for exactly one also tells that the end
  // was announced to beta.
  beta.client->RegisterRpc("EndMatch", {}, [&](const services::rooms::RpcInfo&, const std::vector<services::rooms::Value>&) { ++ended; });
  RemotePlayer& local = *LocalAvatar();
  services::rooms::PropertyTable room = game().Room()->properties;
  // Red starts with four captures, so the single one played here makes 4 + 1 = 5 and ends the
  // match.
  services::rooms::SetProperty(room, "CTFR", std::int32_t{4});
  game().SetRoomProperties(room);

  Place(local, Base(kBlue));
  ASSERT_TRUE(Until([&] { return HasFlag(game(), game().LocalActor()) == kBlue; }, 5.0f));
  Place(local, Base(kRed));
  ASSERT_TRUE(Until([&] { return ended == 1; }, 5.0f)) << "five captures did not end the match";
  EXPECT_EQ(RoomInt(*beta.client, "CTFR"), 5);
  // The last capture sends SCORED like any other, and the end of the match adds one DROPPED to it.
  ASSERT_TRUE(Until([&] { return beta.Count("DropFlag", static_cast<int>(FlagEvent::DROPPED)) == 1; }, 5.0f));
  EXPECT_EQ(beta.Count("DropFlag", static_cast<int>(FlagEvent::SCORED)), 1);
  // Touches after the end change nothing.
  Away(local);
  driver.Seconds(0.3f);
  Place(local, Base(kBlue));
  Barrier();
  // The one pickup is the one that led to the fifth capture; the touch just made adds none.
  EXPECT_EQ(beta.Count("PickupFlag"), 1);
  EXPECT_TRUE(driver.logs().Contains("Will not pickup flag, match has ENDED"));

  // The finished match's room is closed: a late joiner never comes in to see it end again.
  services::rooms::RoomClient& late = Peer("gamma");
  int lateEnds = 0;
  late.RegisterRpc("EndMatch", {}, [&](const services::rooms::RpcInfo&, const std::vector<services::rooms::Value>&) { ++lateEnds; });
  late.JoinRoom(game().Room()->name);
  // Nothing can be waited for when a join is meant to fail, so the peer gets two seconds and is
  // then checked for being outside the room.
  driver.Seconds(2.0f);
  EXPECT_FALSE(late.InRoom()) << "a finished match took a late joiner";
  EXPECT_EQ(lateEnds, 0);
}

TEST(TeamFlagDrop, TheFlagRestsOnTheGroundWithinReachOrStaysHighAbove) {
  engine::TestDriver driver;
  engine::GameObject& floor = engine::GameObject::Create("Floor");
  // The box is 1 m high and centred at -0.5, which puts its top at y = 0; it reaches 10 m out from
  // the centre in x and z.
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
  driver.Frames(1);
  struct Case {
    engine::Vector3 death;
    engine::Vector3 rest;
  };
  // Standing, high above the ground, out of its reach, and off its edge.
  for (const Case& c : {Case{{2, 1.0f, 3}, {2, -1, 3}}, Case{{2, 14.9f, 3}, {2, -1, 3}}, Case{{2, 15.5f, 3}, {2, 30.5f, 3}},
                        Case{{40, 1.0f, 0}, {40, 16.0f, 0}}}) {
    // Ground within about 15 m below the death point gives its top minus one: from 1.0 or 14.9 the
    // flag rests at 0 - 1 = -1. With no ground in reach it goes 15 m up instead: 15.5 becomes
    // 30.5, and at x = 40, past the floor's edge, 1.0 becomes 16.0.
    const engine::Vector3 rest = TeamFlag::FindDropPoint(c.death);
    EXPECT_NEAR(rest.y, c.rest.y, 1e-3) << c.death.x << "," << c.death.y;
    EXPECT_NEAR(rest.x, c.rest.x, 1e-3);
  }
}

}  // namespace
}  // namespace online_test

namespace online_test {
namespace {

TEST_F(OnlineLobby, AJoinerSeesTheMastersFlagsAndTakesFlagsOnlyAtTheMastersWord) {
  Level(10);
  services::rooms::RoomClient& host = Peer("host");
  // The lobby's play button has to find this room rather than open a new one, so it is made with
  // the game's own room options. Comparing the room names after the join confirms it.
  auto options = MatchOptions::GetRoomOptions("Motel_1", MultiplayerGameMode::CAPTURE_THE_FLAG);
  services::rooms::SetProperty(options.properties, "C2", std::int32_t{10});
  ASSERT_TRUE(host.CreateRoom("", options));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  std::vector<std::int32_t> flags;
  for (const auto& [x, team] : {std::pair{-26.0f, std::uint8_t{1}}, std::pair{26.0f, std::uint8_t{2}}}) {
    const std::int32_t view = host.Instantiate(std::string(TeamFlag::TEMPLATE), {x, 0, 24}, {}, 0, true);
    // The call is buffered so that it is replayed to players who join later, as the game does
    // here; otherwise the joiner would get flags without a team.
    host.Rpc(view, "RPC_SetFlagProperties", RpcTarget::AllBuffered, {std::uint8_t{0}, team});
    flags.push_back(view);
  }

  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeCaptureTheFlag"));
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
  ASSERT_TRUE(Until([&] { return game().InRoom(); }));
  ASSERT_EQ(game().Room()->name, host.Room()->name);
  ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr; }, 90.0f));
  // Comparing view ids proves that these are the host's two flags and not a pair the joiner
  // planted for itself.
  ASSERT_TRUE(Until([&] {
    const TeamFlag* red = TeamFlag::FindBaseFlag(1);
    const TeamFlag* blue = TeamFlag::FindBaseFlag(2);
    return red && blue && red->ViewID == flags[0] && blue->ViewID == flags[1];
  })) << "the master's flags did not reach the joiner";
  EXPECT_NEAR(TeamFlag::FindBaseFlag(2)->transform().position().x, 26.0f, 1e-3);
  EXPECT_FALSE(game().IsMasterClient());
  RemotePlayer& local = *LocalAvatar();
  // Set by hand to skip the get-ready time, so that a refused pickup below cannot be put down to a
  // player who is not ready.
  local.IsReady = true;

  // A third player forges a flag and a pickup; then the master's own word arrives.
  services::rooms::RoomClient& forger = Peer("forger");
  ASSERT_TRUE(forger.JoinRoom(host.Room()->name));
  ASSERT_TRUE(Until([&] { return forger.InRoom(); }));
  forger.Instantiate(std::string(TeamFlag::TEMPLATE), {0, 0, 0}, {}, 0, true);
  forger.Rpc(local.ViewID, "PickupFlag", RpcTarget::All, {std::uint8_t{2}});
  // Sent last, so once this name shows in the feed the two forged calls before it have arrived as
  // well.
  forger.Rpc(NetworkNewsfeed::NEWSFEED_VIEW_ID, "RPC_AddJoinedOrLeft", RpcTarget::All, {std::string("forger"), true});
  ASSERT_TRUE(Until([&] {
    NetworkNewsfeed* feed = NetworkNewsfeed::Instance();
    return feed && feed->lblMessage->plainText().find("forger joined") != std::string::npos;
  }));
  // A missing property reads as -1, which keeps it apart from 0, the value for carrying no flag.
  const auto hasFlag = [&] {
    return MatchOptions::AsInt(services::rooms::FindProperty(game().LocalPlayer()->properties, "PHF")).value_or(-1);
  };
  EXPECT_EQ(hasFlag(), 0);
  int bases = 0;
  for (TeamFlag* flag : engine::FindObjectsOfType<TeamFlag>(true)) bases += flag->Type == FlagType::PICKUP_DROP_OFF_POINT;
  EXPECT_EQ(bases, 2);

  // The same call with the same argument as the forger's; this time it comes from the master and
  // must take effect.
  host.Rpc(local.ViewID, "PickupFlag", RpcTarget::All, {std::uint8_t{2}});
  EXPECT_TRUE(Until([&] { return hasFlag() == 2; }, 5.0f)) << "the master's pickup did not reach its carrier";
  host.Rpc(local.ViewID, "DropFlag", RpcTarget::All, {static_cast<std::uint8_t>(FlagEvent::RETURNED)});
  EXPECT_TRUE(Until([&] { return hasFlag() == 0; }, 5.0f));
}

}  // namespace
}  // namespace online_test
