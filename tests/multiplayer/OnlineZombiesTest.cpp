// Matches with zombies and the round's end, played by the shipped game client beside plain room
// clients that take the other players' parts (and forge the calls a cheat would).
#include "tests/multiplayer/OnlineScenario.h"

#include "backend/TitleKeys.h"
#include "core/items/EncryptedList.h"
#include "core/items/HUDSlot.h"
#include "core/items/WeaponInfo.h"
#include "frontend/MenuServices.h"
#include "missions/GameManager.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/results/UIGameResults.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/match/NetworkSpawnInfo.h"
#include "multiplayer/match/NetworkSpawner.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponShot.h"
#include "ui/UILabel.h"

#include <map>

namespace online_test {
namespace {

using services::rooms::FindProperty;
using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;
using Mode = MultiplayerGameMode;

// The view that the remote calls in these tests are addressed to, whether genuine or forged.
constexpr std::int32_t kView = NetworkManager::MANAGER_VIEW_ID;

// Collects what the listening peers receive and compares it with the zombies the game client has
// built. The collections belong to the fixture and not to one peer, so two listening peers would
// add to the same lists.
class OnlineZombies : public OnlineLobby {
 protected:
  OnlineZombies() { UseShippedTitleData(); }
  // The title keys are static; without this reset the shipped tables would leak into the next
  // test.
  ~OnlineZombies() override { TitleKeys::ResetForTests(); }

  // A plain peer that keeps every record list and zombie death it is sent, with their senders.
  void Listen(services::rooms::RoomClient& peer) {
    // Records are keyed by ID, so a zombie sent twice overwrites its entry and records.size()
    // counts distinct zombies. A list that does not parse still notes its sender but adds no
    // record.
    peer.RegisterRpc("SetStatsOnClient", {ValueType::String}, [this](const RpcInfo& info, const std::vector<Value>& v) {
      senders.push_back(info.sender);
      if (auto list = NetworkSpawnInfo::FromJson(std::get<std::string>(v[0])))
        for (NetworkSpawnInfo& record : *list) records[record.ID] = record;
    });
    peer.RegisterRpc("DieAI", {ValueType::String},
                     [this](const RpcInfo&, const std::vector<Value>& v) { deaths.push_back(std::get<std::string>(v[0])); });
    // Counts the calls only; the tests need to know that a despawn was sent, not its delay.
    peer.RegisterRpc("SetRemoteDespawn", {ValueType::String, ValueType::Float32},
                     [this](const RpcInfo&, const std::vector<Value>&) { ++despawns; });
  }

  // Takes the name of the mode's button below the matchmaking panel. A failed ASSERT leaves only
  // this helper and the calling test runs on, which is why the tests check the instances they need
  // afterwards.
  void PlayAlone(const char* modeButton) {
    OpenLobby();
    ASSERT_TRUE(ui.Click(std::string(kLobby) + modeButton));
    ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
    ASSERT_TRUE(Until([&] { return game().InRoom(); })) << "no room was made";
    ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr; }, 90.0f)) << "the match did not start its player";
  }

  services::rooms::RoomClient& Joiner(const std::string& id) {
    services::rooms::RoomClient& peer = Peer(id);
    // Registered before joining, so that calls arriving right after the join already find their
    // handlers.
    Listen(peer);
    EXPECT_TRUE(peer.JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return peer.InRoom(); })) << id << " did not join";
    return peer;
  }

  // Searches the scene afresh on each call and gives null for an id that was never built or whose
  // body has despawned. Repeating the lookup in a wait avoids holding a pointer to a destroyed
  // zombie.
  AIZombie* Zombie(const std::string& id) {
    for (AIZombie* zombie : engine::FindObjectsOfType<AIZombie>())
      if (zombie->ID == id) return zombie;
    return nullptr;
  }

  std::map<std::string, NetworkSpawnInfo> records;
  std::vector<std::int32_t> senders;
  std::vector<std::string> deaths;
  int despawns = 0;
};

TEST_F(OnlineZombies, TheMasterSpawnsWavesThatEveryPeerBuildsAndAKillOnOnePeerDiesOnAll) {
  Level(10);
  StartOnline();
  PlayAlone("btnModeSurvival");
  GameManager* controller = GameManager::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->CurrentGameMode, Mode::SURVIVAL_COOP_PVE);
  // Gives a round that wrongly starts with one player time to show itself.
  driver.Seconds(3.0f);
  EXPECT_FALSE(controller->IsMatchRunning) << "a lone master does not start the round";
  EXPECT_EQ(controller->lblObjective->text(), LocMan::Get("UI_MATCH_WAIT"));

  services::rooms::RoomClient& peer = Joiner("beta");
  ASSERT_TRUE(Until([&] { return records.size() >= 2; }, 60.0f)) << "the master sent no waves";
  EXPECT_TRUE(controller->IsMatchRunning);
  EXPECT_EQ(RoomInt(peer, "RS"), 1);
  // Record lists may come from the master alone, which is the game client here.
  for (std::int32_t sender : senders) EXPECT_EQ(sender, game().LocalActor());

  // The master builds its own zombies from the records it sent, with the records' ids and health.
  for (const auto& [key, record] : records) {
    // Copied because a lambda cannot capture a structured binding before C++20. The waits in this
    // loop may add records; that is allowed, since inserting into a std::map leaves its iterators
    // valid.
    const std::string id = key;
    ASSERT_TRUE(Until([&] { return Zombie(id) != nullptr; }, 10.0f)) << id;
    const AIZombie* zombie = Zombie(id);
    EXPECT_EQ(zombie->GetZombieTypeAsString(), record.PrefabName);
    // Only the size of the first stat counts, not its sign: 80 and -80 both ask for a maxHealth of
    // 80.
    EXPECT_FLOAT_EQ(zombie->maxHealth, std::fabs(record.Stats[0]));
    // The only player with a networked body here is the game client's own.
    EXPECT_EQ(record.TargetID.value_or(""), game().UserId()) << "the records name the player to chase";
    EXPECT_EQ(zombie->currentTargetID, game().UserId());
  }

  // The peer's shot takes the zombie's health on every peer; the master announces the death.
  const std::string victim = records.begin()->first;
  // The damage is meant to exceed any zombie's health, so one hit kills. The last argument is the
  // sender's own id; a hit under another player's id is refused, as the next test shows.
  ASSERT_TRUE(peer.Rpc(kView, "ReceiveAIDamage", RpcTarget::All,
                       {victim, std::int32_t{100000}, services::rooms::Vec3{0, 0, 1}, services::rooms::Vec3{},
                        std::string("Spine"), std::string("beta")}));
  ASSERT_TRUE(Until([&] { return Zombie(victim) && Zombie(victim)->IsDead; }, 10.0f));
  ASSERT_TRUE(Until([&] { return !deaths.empty(); }, 10.0f)) << "the death did not reach the other peer";
  EXPECT_EQ(deaths.front(), victim);
  // The death comes first, then the call that sets the delay, and only then does the body go, so
  // the three waits follow that order.
  ASSERT_TRUE(Until([&] { return despawns > 0; }, 10.0f)) << "the master set no despawn delay";
  ASSERT_TRUE(Until([&] { return Zombie(victim) == nullptr; }, 15.0f)) << "the body never despawned";

  // A player who joins now is never sent the despawns of bodies it cannot have.
  services::rooms::RoomClient& late = Peer("gamma");
  int lateDespawns = 0;
  // Has its own counter instead of Listen, which would add to the despawns already counted for the
  // first peer. Registered before the join, so a replayed call would be caught.
  late.RegisterRpc("SetRemoteDespawn", {ValueType::String, ValueType::Float32},
                   [&](const RpcInfo&, const std::vector<Value>&) { ++lateDespawns; });
  ASSERT_TRUE(late.JoinRoom(game().Room()->name));
  ASSERT_TRUE(Until([&] { return late.InRoom(); }));
  driver.Seconds(1.0f);
  EXPECT_EQ(lateDespawns, 0);
}

TEST_F(OnlineZombies, AZombieKilledByTheLocalPlayersShotsPaysItsPlayerAndAnotherPlayersKillPaysNothing) {
  Level(10);
  // Saved before the menu starts, so the rifle is in the inventory when the match sets up its
  // player.
  CarryRifle();
  StartOnline();
  PlayAlone("btnModeSurvival");
  services::rooms::RoomClient& peer = Joiner("beta");
  ASSERT_TRUE(Until([&] { return records.size() >= 2; }, 60.0f)) << "the master sent no waves";
  std::vector<std::string> ids;
  // A fixed, sorted snapshot of the ids: later waves may add records, but ids[0] and ids[1] keep
  // naming the same two zombies.
  for (const auto& [id, record] : records) ids.push_back(id);
  for (const std::string& id : ids) ASSERT_TRUE(Until([&] { return Zombie(id) && Zombie(id)->bodyParts; }, 10.0f)) << id;
  PlayerManager* manager = PlayerManager::Instance();
  ASSERT_NE(manager, nullptr);
  WeaponBehavior* weapon = nullptr;
  ASSERT_TRUE(Until([&] {
    PlayerWeapons* weapons = manager->GetPlayerWeapons();
    weapon = weapons ? weapons->CurrentWeaponBehaviorComponent.Get() : nullptr;
    return weapon && !weapon->unarmed;
  }, 60.0f)) << "the player holds no weapon";
  // This fixture's catalogue gives its weapons no damage.
  weapon->Damage = 40;

  // Another player's kill, and a hit forged in the local player's name, earn this peer nothing.
  const int cashBefore = manager->CurrentCash;
  AIZombie* first = Zombie(ids[0]);
  // The forged hit on ids[1] goes out before the genuine one on ids[0]. The service keeps one
  // order per sender, so once the first zombie is dead the forged call has been handled too, and a
  // living second zombie means refusal and not delay.
  ASSERT_TRUE(peer.Rpc(kView, "ReceiveAIDamage", RpcTarget::All,
                       {ids[1], std::int32_t{100000}, services::rooms::Vec3{0, 0, 1}, services::rooms::Vec3{},
                        std::string("Spine"), game().UserId()}));
  ASSERT_TRUE(peer.Rpc(kView, "ReceiveAIDamage", RpcTarget::All,
                       {ids[0], std::int32_t{100000}, services::rooms::Vec3{0, 0, 1}, services::rooms::Vec3{},
                        std::string("Spine"), std::string("beta")}));
  ASSERT_TRUE(Until([&] { return first->IsDead; }, 10.0f));
  // Leaves time for a payment made by mistake to be booked before the cash is compared.
  driver.Seconds(0.5f);
  EXPECT_FALSE(Zombie(ids[1])->IsDead) << "a hit sent in another player's name was taken";
  EXPECT_EQ(manager->CurrentCash, cashBefore);
  RemotePlayer* self = LocalAvatar();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self->Kills, 0);

  // The local player's own shots, through the weapon's shot, kill a zombie (the one aimed at, or
  // one that stands in the way) and pay its row. A boss's kill is booked apart from the kills.
  AIZombie* target = nullptr;
  // Takes the last living zombie found that is no boss. A boss would not raise Kills, and the
  // condition that ends the shooting would never be met.
  ASSERT_TRUE(Until([&] {
    for (AIZombie* zombie : engine::FindObjectsOfType<AIZombie>())
      if (!zombie->IsDead && !zombie->IsBoss && zombie->bodyParts) target = zombie;
    return target != nullptr;
  }, 30.0f)) << "the waves bring no zombie but bosses";
  const auto killed = [&] { return self->Kills >= 1; };
  int shots = 0;
  // Bounded at 80 shots of 0.1 seconds, eight game seconds in all, so a target that cannot be
  // killed fails the test instead of hanging it.
  for (; shots < 80 && !killed(); ++shots) {
    // The kill may be booked a little after the death, so the loop stops here and the wait below
    // gives it time.
    if (target->IsDead) break;
    // Worked out anew for each shot because the zombie moves. Without a Head part, a point 1.6
    // above its root stands in.
    const engine::Vector3 head = target->bodyParts->Head ? target->bodyParts->Head->position()
                                                          : target->transform().position() + engine::Vector3(0, 1.6f, 0);
    WeaponShot::Context ctx = weapon->ShotContext();
    // From just above the head, straight down: no other zombie stands in the way.
    ctx.origin = head + engine::Vector3(0.0f, 0.6f, 0.0f);
    // Looking straight down, the usual up vector would be almost parallel to the view and leave
    // the roll undefined, so the z axis serves as up.
    ctx.frame = engine::LookRotation(engine::Vector3(0.0f, -1.0f, 0.001f), engine::Vector3(0.0f, 0.0f, 1.0f));
    // No spread, so each shot goes where the frame points and the result does not hang on chance.
    ctx.aim.shotSpread = 0.0f;
    WeaponShot::Fire(ctx);
    driver.Seconds(0.1f);
  }
  ASSERT_TRUE(Until(killed, 10.0f)) << "no kill was booked after " << shots << " shots";
  EXPECT_EQ(self->Kills, 1);
  EXPECT_GT(manager->CurrentCash, cashBefore) << "the kill paid nothing";
  EXPECT_GT(self->ScoreXP, 0);
}

TEST_F(OnlineZombies, ForgedMasterCallsFromAnotherPlayerChangeNothing) {
  Level(10);
  StartOnline();
  PlayAlone("btnModeSurvival");
  services::rooms::RoomClient& cheat = Joiner("cheat");
  ASSERT_TRUE(Until([&] { return !records.empty(); }, 60.0f));
  const std::string real = records.begin()->first;
  ASSERT_TRUE(Until([&] { return Zombie(real) != nullptr; }, 10.0f));
  const std::string target = Zombie(real)->currentTargetID;
  GameManager* controller = GameManager::Instance();

  // A genuine record under a new id: its contents are valid, so only its sender can be the reason
  // to refuse it.
  NetworkSpawnInfo forged = records.begin()->second;
  forged.ID = "deadbeef";
  ASSERT_TRUE(cheat.Rpc(kView, "SetStatsOnClient", RpcTarget::All, {*NetworkSpawnInfo::ToJson({forged})}));
  ASSERT_TRUE(cheat.Rpc(kView, "SetTarget", RpcTarget::All, {real, std::string("cheat")}));
  ASSERT_TRUE(cheat.Rpc(kView, "DieAI", RpcTarget::All, {real}));
  // A delay of zero would remove the body at once if the call were obeyed, so the zombie's
  // presence below is a real test.
  ASSERT_TRUE(cheat.Rpc(kView, "SetRemoteDespawn", RpcTarget::All, {real, 0.0f}));
  ASSERT_TRUE(cheat.Rpc(kView, "EndMatch", RpcTarget::AllBuffered, {}));
  driver.Seconds(3.0f);
  EXPECT_EQ(Zombie("deadbeef"), nullptr);
  ASSERT_NE(Zombie(real), nullptr);
  EXPECT_FALSE(Zombie(real)->IsDead);
  EXPECT_EQ(Zombie(real)->currentTargetID, target);
  EXPECT_FALSE(controller->IsGameEnded);
  // Shows that the call arrived and was turned down. It was the last of five from one sender, so
  // the four before it had arrived as well.
  EXPECT_TRUE(driver.logs().Contains("EndMatch: refused from actor"));
}

TEST_F(OnlineZombies, WhenTheMasterLeavesMidRoundTheGameClientContinuesTheWavesWithOneLoop) {
  Level(10);
  TitleKeys::MatchUseSkill = true;
  services::rooms::RoomClient& host = Peer("host");
  Listen(host);
  auto options = MatchOptions::GetRoomOptions("Motel_1", Mode::SURVIVAL_COOP_PVE);
  services::rooms::SetProperty(options.properties, "C2", std::int32_t{10});
  ASSERT_TRUE(host.CreateRoom("", options));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  // The host is a plain client that runs no game, so the round is marked as started by hand. Both
  // values go into a copy of the full table and are written together, so no one sees RS without
  // STIM.
  services::rooms::PropertyTable started = host.Room()->properties;
  services::rooms::SetProperty(started, "RS", std::int32_t{1});
  services::rooms::SetProperty(started, "STIM", host.ServerTime());
  host.SetRoomProperties(started);

  StartOnline();
  PlayAlone("btnModeSurvival");
  ASSERT_EQ(game().Room()->name, host.Room()->name);
  ASSERT_FALSE(game().IsMasterClient());
  NetworkSpawner* spawner = NetworkSpawner::Instance();
  ASSERT_NE(spawner, nullptr);
  ASSERT_TRUE(Until([&] { return spawner->IsReadyToSpawn; }, 10.0f)) << "the client's round did not start";

  NetworkSpawnInfo old;
  old.PrefabName = "ROTTEN";
  old.ID = "a1b2c3d4";
  old.Stats = {80.0f, 5.0f, 1.0f, 2.0f, 2.5f};
  // Accepted because the host is the master at this point, unlike the same call from an ordinary
  // player in the test above.
  ASSERT_TRUE(host.Rpc(kView, "SetStatsOnClient", RpcTarget::All, {*NetworkSpawnInfo::ToJson({old})}));
  ASSERT_TRUE(Until([&] { return Zombie("a1b2c3d4") != nullptr; }, 10.0f)) << "the host's zombie was not built";
  // Building the master's zombies must not start spawning on a client that is not the master.
  EXPECT_FALSE(spawner->IsSpawnLoopRunning());

  ASSERT_TRUE(host.LeaveRoom(false));
  ASSERT_TRUE(Until([&] { return game().IsMasterClient(); }, 10.0f));
  ASSERT_TRUE(Until([&] { return spawner->IsSpawnLoopRunning(); }, 5.0f)) << "the new master does not spawn";
  // The round's restart and the switch asking again start no second loop.
  NetworkManager::Hooks().startMasterSpawn();
  NetworkManager::Hooks().startMasterSpawn();
  ASSERT_TRUE(Until([&] { return !spawner->IDList.empty(); }, 10.0f));
  // Counted only after the first id has appeared, so the measured span begins with the loop at
  // work.
  const std::size_t first = spawner->IDList.size();
  driver.Seconds(4.1f);
  const std::size_t grown = spawner->IDList.size() - first;
  EXPECT_GE(grown, 1u);
  // One loop adds at least one id in this span. Had both extra requests started loops of their
  // own, three loops would add at least three and exceed the limit.
  EXPECT_LE(grown, 2u) << "more than one spawn loop runs";
  EXPECT_EQ(std::find(spawner->IDList.begin(), spawner->IDList.end(), "a1b2c3d4"), spawner->IDList.end())
      << "a new id repeats the old master's";
  EXPECT_NE(Zombie(spawner->IDList.front()), nullptr);
  EXPECT_FALSE(GameManager::Instance()->IsGameEnded);
}

TEST_F(OnlineZombies, TeamDeathmatchEndsAtTheRoundsEndWithTheRoomClosedAndTheResultsAfter) {
  Level(10);
  // Replaces the fixture's 12 before a room is made.
  TitleKeys::RoundDuration = 1;  // ten seconds
  StartOnline();
  PlayAlone("btnModeTeamDeathmatch");
  services::rooms::RoomClient& peer = Joiner("beta");
  bool closed = false;
  // A ten-second round lies below the fifteen-second closing limit from its very start, so the
  // handler is set before waiting for the match to run.
  peer.callbacks().onRoomFlagsChanged = [&](bool visible, bool open) { closed = !visible && !open; };
  GameManager* controller = GameManager::Instance();
  ASSERT_TRUE(Until([&] { return controller->IsMatchRunning; }, 10.0f));
  // The round counts on the service's clock, which runs in real time while the frames race.
  ASSERT_TRUE(Until([&] { return controller->IsGameEnded; }, 5000.0f)) << "the round never ended";
  EXPECT_FALSE(controller->IsMatchRunning);
  EXPECT_TRUE(Until([&] { return closed; }, 5.0f));
  // Nobody scores, so the round is a draw. The label may hold more text, hence a search and not a
  // comparison.
  EXPECT_NE(controller->teamWin->text().find(LocMan::Get("UI_MSG_MATCH_DRAW")), std::string::npos)
      << controller->teamWin->text();
  // The results screen may not exist yet, or exist with its container hidden or another view open,
  // so each condition is tested in turn.
  ASSERT_TRUE(Until([&] {
    const UIGameResults* results = UIGameResults::Instance();
    return results && results->container && results->container->activeSelf() &&
           results->curView == UIGameResults::View::Results;
  }, 60.0f)) << "the results never opened";
}

TEST_F(OnlineZombies, ABufferedMatchEndFromAnotherPlayerNeverEndsTheMatchOfALateJoiner) {
  Level(10);
  TitleKeys::MatchUseSkill = true;
  services::rooms::RoomClient& host = Peer("host");
  auto options = MatchOptions::GetRoomOptions("Motel_1", Mode::TEAM_DEATHMATCH);
  services::rooms::SetProperty(options.properties, "C2", std::int32_t{10});
  ASSERT_TRUE(host.CreateRoom("", options));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  services::rooms::RoomClient& cheat = Peer("cheat");
  ASSERT_TRUE(cheat.JoinRoom(host.Room()->name));
  ASSERT_TRUE(Until([&] { return cheat.InRoom(); }));
  // The host made the room and stays its master, so this call comes from an ordinary player. Being
  // buffered, it is replayed to the game client when it joins.
  ASSERT_TRUE(cheat.Rpc(kView, "EndMatch", RpcTarget::AllBuffered, {}));

  StartOnline();
  PlayAlone("btnModeTeamDeathmatch");
  ASSERT_EQ(game().Room()->name, host.Room()->name);
  GameManager* controller = GameManager::Instance();
  driver.Seconds(3.0f);
  EXPECT_FALSE(controller->IsGameEnded) << "the replayed call of a player who is not the master ended the match";
  // The counter-check: the same call from the master does end the match, so the quiet before it
  // was a refusal and not a call that never works.
  ASSERT_TRUE(host.Rpc(kView, "EndMatch", RpcTarget::AllBuffered, {}));
  EXPECT_TRUE(Until([&] { return controller->IsGameEnded; }, 10.0f)) << "the master's match end did not arrive";
}

}  // namespace
}  // namespace online_test
