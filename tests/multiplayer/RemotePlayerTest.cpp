/*
 * Runs the game client in a team deathmatch room while the test plays the other members, and
 * checks what the game makes of their stream records, remote calls and spawned objects. Two table
 * tests call static functions directly; the others go through the RemotePlayers fixture. There the
 * game has to be in a room before Join, because Join enters that room and notes the view id of the
 * game's own player. From then on a test assigns a new record to a peer, the peer's serialize
 * callback sends it, and the test waits with Until for the replica to show it. Records travelling
 * the other way, from the game's player, collect in the peer's heard list.
 */
#include "tests/multiplayer/OnlineScenario.h"

#include "core/save/SaveManager.h"
#include "engine/anim/Animator.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/player/AvatarAim.h"
#include "multiplayer/player/AvatarRecoil.h"
#include "multiplayer/player/RemoteCharacterController.h"
#include "multiplayer/player/RemotePlayerViews.h"
#include "multiplayer/player/TeamRules.h"
#include "player/body/FPSPlayer.h"
#include "player/input/InputControl.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <set>

namespace online_test {
namespace {

using services::rooms::FindProperty;
using services::rooms::Value;
using services::rooms::Vec3;

// The draw decides only between equal teams. With red 1 and blue 0 the result is blue for either
// draw, while at 1 and 1 the draw itself comes back.
TEST(TeamRulesTest, TheSmallerTeamTakesTheJoinerAndEqualTeamsDraw) {
  constexpr auto R = TeamRules::RED, B = TeamRules::BLUE;
  const struct {
    int red, blue;
    std::uint8_t draw, expected;
  } cases[] = {
      {0, 0, R, R}, {0, 0, B, B}, {1, 1, R, R}, {1, 1, B, B},
      {1, 0, R, B}, {1, 0, B, B}, {0, 1, R, R}, {0, 1, B, R}, {3, 1, R, B}, {2, 4, B, R},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TeamRules::ChooseTeam(c.red, c.blue, c.draw), c.expected)
        << "red " << c.red << ", blue " << c.blue << ", draw " << int(c.draw);
}

// Locomotion returns speed in x and direction in y. Speed is 0 or 1 and never a measured pace, so
// a move of 0.001 already counts as full speed.
TEST(RemoteLocomotionTest, AnyMovementPlaysFullSpeedAndOnlySidewaysMovementTurns) {
  const engine::Vector3 fwd(0, 0, 1), right(1, 0, 0);
  // Direction is the sideways share of the normalized move, and 0 when the forward or backward
  // share is large enough. For {0.9, 0, 0.4} the length is about 0.985, and 0.9 / 0.985 gives
  // 0.9138. For {0.7, 0, 0.7} both shares are about 0.707, which still counts as forward and gives
  // 0.
  const struct {
    engine::Vector3 move;
    float speed, direction;
  } cases[] = {
      {{0, 0, 0.001f}, 1, 0},          // however slow
      {{0, 0, -2}, 1, 0},              // backwards too
      {{0.7f, 0, 0.7f}, 1, 0},         // mostly forward
      {{1, 0, 0}, 1, 1},               // sideways
      {{-1, 0, 0}, 1, -1},
      {{0.9f, 0, 0.4f}, 1, 0.9138f},   // not mostly forward: the sideways part turns
      {{0.5f, 0, -0.55f}, 1, 0},       // mostly backward
      {{0, 0, 0}, 0, 0},               // standing
  };
  for (const auto& c : cases) {
    const engine::Vector2 got = RemoteCharacterController::Locomotion(c.move, fwd, right);
    EXPECT_NEAR(got.x, c.speed, 1e-3f) << c.move.x << "," << c.move.z;
    EXPECT_NEAR(got.y, c.direction, 1e-3f) << c.move.x << "," << c.move.z;
  }
}

// The shipped game client in team deathmatch and further players as plain room clients, each with
// a player object and a stream record the test writes.
class RemotePlayers : public OnlineLobby {
 protected:
  // The callbacks set in Join hold a reference to this object, so its address must not change
  // while the client can still call them.
  struct Other {
    services::rooms::RoomClient* client = nullptr;
    std::int32_t view = 0;
    // Read afresh each time the client serializes its view, so assigning a new record is enough to
    // change what is sent next.
    std::vector<Value> record;
    std::vector<std::vector<Value>> heard;  // records received from the game's own player
  };

  // Position and exact type of each value matter, since the reader picks them by index: 0 firing,
  // 1 health, 2 maximum health, 3 aim point, 4 ping, 5 ready, 6 character, 7 score, 8 kills, 9
  // deaths, 10 level, 11 team, 12 cloud id, 13 country, 14 position. The team is a uint8 among
  // int32 neighbours, so passing a plain int there would select another alternative of Value.
  static std::vector<Value> Record(bool firing, float health, std::uint8_t team, const engine::Vector3& at,
                                   bool ready = true, const engine::Vector3& aim = {1, 2, 3}) {
    return {firing,          health,          100.0f,          Vec3{aim.x, aim.y, aim.z}, std::int32_t{42},
            ready,           std::int32_t{2}, std::int32_t{350}, std::int32_t{4}, std::int32_t{1},
            std::int32_t{9}, team,            std::string("cloud-beta"),       std::string("de"),
            Vec3{at.x, at.y, at.z}, Vec3{0, 0, 0}};
  }

  // Returns once the game has an initialised replica of the new peer, which is why tests use the
  // result of ByView without a further wait. The checks are EXPECT and not ASSERT because ASSERT
  // can't be used in a function that returns a value.
  Other& Join(const std::string& id) {
    others_.push_back(std::make_unique<Other>());
    Other& other = *others_.back();
    other.client = &Peer(id);
    EXPECT_TRUE(other.client->JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return other.client->InRoom(); })) << id << " did not join";
    other.client->callbacks().onSerializeView = [&other](const services::rooms::NetworkView&, std::vector<Value>& out) {
      out = other.record;
    };
    // Taken once, by value. The game's own player must exist by now, otherwise the id stays 0 and
    // the filter below has no player view to match.
    const std::int32_t mine = LocalAvatar() ? LocalAvatar()->ViewID : 0;
    other.client->callbacks().onStream = [&other, mine](const services::rooms::NetworkView* view, std::int32_t,
                                                        const std::vector<Value>& values) {
      if (view && view->viewId == mine) other.heard.push_back(values);
    };
    // Set before Instantiate so that the view has a full record to send from its first
    // serialization. Team 0 and health 100 are the starting values that later records have to
    // differ from when a test waits for a change.
    other.record = Record(false, 100.0f, 0, Near(2.0f));
    other.view = other.client->Instantiate(Prefab(), {0, 4, 0}, {});
    EXPECT_NE(other.view, 0);
    EXPECT_TRUE(Until([&] {
      const RemotePlayer* replica = RemotePlayerViews::ByView(other.view);
      return replica && replica->wasInit;
    })) << id << "'s player object did not reach the game";
    return other;
  }

  static std::string Prefab() { return PlayerCharacter::CHARACTERS().front().PrefabName; }

  // A point beside the local player, this far away.
  engine::Vector3 Near(float distance) {
    // The position is read at the time of the call and does not follow the player afterwards.
    // Without a local player the offset starts from the origin, so Near(5) is then (5, 0, 0).
    const RemotePlayer* local = LocalAvatar();
    const engine::Vector3 at = local ? local->transform().position() : engine::Vector3(0.0f);
    return at + engine::Vector3(distance, 0.0f, 0.0f);
  }

  // The condition never holds, so Until runs for the whole span. Used where a test must show that
  // something does not happen, or must let a value settle.
  void Run(float seconds) { Until([] { return false; }, seconds); }

  // The level chosen here comes back as value 10 of the record the game streams to its peers.
  void StartMatch() {
    Level(10);
    StartOnline();
    PlayTeamDeathmatchAlone();
    ASSERT_TRUE(Until([&] { return LocalAvatar() && LocalAvatar()->IsReady; }, 30.0f)) << "the player never got ready";
  }

  static engine::Animator* AvatarAnimator(RemotePlayer& replica) {
    return replica.PlayerAvatar ? replica.PlayerAvatar->GetComponent<engine::Animator>() : nullptr;
  }

  // Held by pointer so that a second Join, which may reallocate the vector, leaves earlier Other
  // objects and the references to them in place.
  std::vector<std::unique_ptr<Other>> others_;
};

TEST_F(RemotePlayers, EveryPeerSeesThreePlayerObjectsAndTheGamesPlayerPublishesItsTeamAndKeys) {
  StartMatch();
  Other& beta = Join("beta");
  Other& gamma = Join("gamma");
  // Other networked objects, such as a thrown grenade, can be among the views too, so only player
  // prefabs are counted.
  const auto playerViews = [](const services::rooms::RoomClient& client) {
    int count = 0;
    for (const auto& [id, view] : client.Views()) count += RemotePlayerViews::IsPlayerPrefab(view.prefab) ? 1 : 0;
    return count;
  };
  // The game's own player plus beta and gamma makes three, and each client has to reach that count
  // by itself.
  ASSERT_TRUE(Until([&] {
    return playerViews(game()) == 3 && playerViews(*beta.client) == 3 && playerViews(*gamma.client) == 3;
  }));
  NetworkManager* network = NetworkManager::Instance();
  ASSERT_NE(network, nullptr);
  EXPECT_TRUE(Until([&] { return network->PlayersList.size() == 3; }));
  // A set drops duplicates, so a player listed twice in the three entries would leave an id out
  // and fail the comparison.
  std::set<std::string> ids;
  for (const auto& player : network->PlayersList)
    if (player) ids.insert(player->ID);
  EXPECT_EQ(ids, (std::set<std::string>{"player-alpha", "beta", "gamma"}));
  EXPECT_EQ(network->remotePlayer.Get(), LocalAvatar());
  EXPECT_EQ(RemotePlayer::GetRemoteObjectByQuellisPlayer(beta.client->LocalPlayer()),
            RemotePlayerViews::ByView(beta.view));

  // Looked up in beta's copy of the room, so the properties found here have really travelled from
  // the game to a peer.
  const services::rooms::RoomMember* alpha = beta.client->Room()->Player(game().LocalActor());
  ASSERT_NE(alpha, nullptr);
  for (const char* key : {"RWRT", "PC", "LVL", "PT", "PHF"})
    EXPECT_NE(FindProperty(alpha->properties, key), nullptr) << key << " is missing";
  const std::uint8_t team = MatchOptions::GetTeam(*alpha);
  EXPECT_TRUE(team == 1 || team == 2) << "team " << int(team);
  EXPECT_EQ(team, LocalAvatar()->curTeam);
}

TEST_F(RemotePlayers, TheOwnersRecordFillsTheReplicaAndTheGamesOwnRecordReachesThePeers) {
  StartMatch();
  Other& beta = Join("beta");
  const engine::Vector3 spot = Near(5.0f);
  beta.record = Record(false, 73.0f, 2, spot);
  RemotePlayer* replica = RemotePlayerViews::ByView(beta.view);
  // Join started the replica at health 100, so 73 can only come from the new record. The other
  // fields arrive in that same record and are checked without another wait.
  ASSERT_TRUE(Until([&] { return replica->Health == 73.0f; }));
  EXPECT_EQ(replica->MaxHealth, 100.0f);
  EXPECT_EQ(replica->targetPos, engine::Vector3(1, 2, 3));
  EXPECT_EQ(replica->Ping, 42);
  EXPECT_TRUE(replica->IsReady);
  EXPECT_EQ(replica->Character, PlayerCharacter::CharacterType::Survivor);
  EXPECT_EQ(replica->ScoreXP, 350);
  EXPECT_EQ(replica->Kills, 4);
  EXPECT_EQ(replica->Deaths, 1);
  EXPECT_EQ(replica->LVL, 9);
  EXPECT_EQ(replica->curTeam, 2);
  EXPECT_EQ(replica->CloudID, "cloud-beta");
  // The record carries only "cloud-beta", which ends up in CloudID; "beta" is the id the client
  // joined with.
  EXPECT_EQ(replica->BackendId(), "beta") << "the backend id is the one the room service vouches for";
  EXPECT_EQ(replica->PlayerCountryIcon(), "de");
  EXPECT_TRUE(Until([&] { return engine::Distance(replica->transform().position(), spot) < 0.01f; }, 5.0f))
      << "the object did not follow its owner";

  ASSERT_TRUE(Until([&] { return !beta.heard.empty(); })) << "the game's player streams nothing";
  const std::vector<Value>& heard = beta.heard.back();
  // Guards the indexing below. Each std::get also checks the type, because it throws when the
  // value holds another alternative.
  ASSERT_GE(heard.size(), RemotePlayer::STREAM_VALUES);
  const RemotePlayer* local = LocalAvatar();
  EXPECT_EQ(std::get<bool>(heard[0]), false) << "an idle trigger streamed as firing";
  EXPECT_EQ(std::get<float>(heard[2]), local->MaxHealth);
  EXPECT_TRUE(std::get<bool>(heard[5]));
  EXPECT_EQ(std::get<std::int32_t>(heard[10]), 10);
  EXPECT_EQ(std::get<std::uint8_t>(heard[11]), local->curTeam);
  EXPECT_TRUE(std::holds_alternative<std::string>(heard[12]));
  EXPECT_TRUE(std::holds_alternative<std::string>(heard[13]));
}

TEST_F(RemotePlayers, ARecordOrCallFromAPeerThatDoesNotOwnTheViewChangesNothing) {
  StartMatch();
  Other& beta = Join("beta");
  Other& gamma = Join("gamma");
  beta.record = Record(false, 90.0f, 1, Near(3.0f));
  RemotePlayer* replica = RemotePlayerViews::ByView(beta.view);
  ASSERT_TRUE(Until([&] { return replica->Health == 90.0f; }));
  // If beta kept streaming, its next record would put health back to 90 and hide a foreign record
  // that had been accepted.
  beta.client->callbacks().onSerializeView = nullptr;  // the owner falls silent

  // A record stamped with gamma as its sender, for beta's view.
  const services::rooms::NetworkView* view = game().View(beta.view);
  ASSERT_NE(view, nullptr);
  // The handler is called directly, so its effect would be visible at once and the checks need no
  // wait. Each value differs from what the replica holds: firing, health 1 and team 2 against
  // idle, 90 and 1.
  game().callbacks().onStream(view, gamma.client->LocalActor(), Record(true, 1.0f, 2, Near(30.0f)));
  EXPECT_EQ(replica->Health, 90.0f);
  EXPECT_FALSE(replica->fireWeapon);
  EXPECT_EQ(replica->curTeam, 1);
  // A record for the game's own player is never read back into it.
  const float health = LocalAvatar()->Health;
  game().callbacks().onStream(game().View(LocalAvatar()->ViewID), beta.client->LocalActor(),
                              Record(false, 5.0f, 2, Near(0.0f)));
  EXPECT_EQ(LocalAvatar()->Health, health);

  // A reload called on beta's view by gamma.
  ASSERT_TRUE(gamma.client->Rpc(beta.view, "Reload", services::rooms::RpcTarget::Others, {}));
  // A call that is ignored gives nothing to wait for, so the test lets a full second pass before
  // looking.
  Run(1.0f);
  EXPECT_FALSE(replica->IsReloading);
  // The same call from the owner does take effect, which shows that gamma's was refused because of
  // its sender and not lost for some other reason.
  ASSERT_TRUE(beta.client->Rpc(beta.view, "Reload", services::rooms::RpcTarget::Others, {}));
  EXPECT_TRUE(Until([&] { return replica->IsReloading; }, 5.0f)) << "the owner's own reload did not arrive";
}

TEST_F(RemotePlayers, AReplicaWalksFiresAndReloadsAsItsOwnerDoes) {
  StartMatch();
  Other& beta = Join("beta");
  RemotePlayer* replica = RemotePlayerViews::ByView(beta.view);
  engine::Animator* animator = AvatarAnimator(*replica);
  ASSERT_NE(animator, nullptr);
  const engine::Vector3 start = Near(4.0f);
  beta.record = Record(false, 100.0f, 1, start);
  ASSERT_TRUE(Until([&] { return engine::Distance(replica->transform().position(), start) < 0.01f; }));
  // Arriving at the start point is itself a movement, so the animator gets a second to settle back
  // to standing.
  Run(1.0f);
  EXPECT_NEAR(animator->GetFloat("Speed"), 0.0f, 0.05f) << "standing still";

  // Walking forward, slowly.
  engine::Vector3 at = start;
  const engine::Vector3 forward = replica->PlayerAvatar->transform().forward();
  const engine::Vector3 right = replica->PlayerAvatar->transform().right();
  // Moves the owner by one step at each check of the condition and runs for the full time, since
  // the condition never holds. The position is captured by reference, so a second walk and the
  // later records continue from where the first one ended.
  const auto walk = [&](const engine::Vector3& step, float seconds) {
    return Until([&] {
      at += step;
      beta.record = Record(false, 100.0f, 1, at);
      return false;
    }, seconds);
  };
  // A slow walk must still drive Speed close to 1, as Locomotion ignores pace. The limit of 0.8
  // leaves room for the animator value still approaching it.
  walk(forward * 0.01f, 2.0f);
  EXPECT_GT(animator->GetFloat("Speed"), 0.8f);
  EXPECT_NEAR(animator->GetFloat("Direction"), 0.0f, 0.05f);
  walk(right * 0.01f, 2.0f);
  EXPECT_GT(animator->GetFloat("Direction"), 0.8f) << "a sideways walk did not turn the avatar's legs";

  // Firing: one recoil kick per shot interval, and nothing once the trigger is released.
  const AvatarRecoil* recoil = replica->recoil.Get();
  ASSERT_NE(recoil, nullptr);
  const int kicks = recoil->kicks();
  beta.record = Record(true, 100.0f, 1, at);
  ASSERT_TRUE(Until([&] { return replica->coroutineRuning; }));
  Run(1.0f);
  // Counted against the replica's own shot interval with a margin of a fifth of a second either
  // way. With a fireRate of 0.2 that allows 4 to 7 kicks in one second.
  const int fired = recoil->kicks() - kicks;
  EXPECT_GE(fired, static_cast<int>(0.8f / replica->fireRate)) << "the fire loop did not keep firing";
  EXPECT_LE(fired, static_cast<int>(1.2f / replica->fireRate) + 1);

  // A reload ends the fire loop; it stays ended until the owner has let go of the trigger.
  ASSERT_TRUE(beta.client->Rpc(beta.view, "Reload", services::rooms::RpcTarget::Others, {}));
  ASSERT_TRUE(Until([&] { return replica->IsReloading; }));
  EXPECT_EQ(animator->GetInteger("ReloadEquipAnim"), RemoteCharacterController::RELOAD_RIFLE);
  ASSERT_TRUE(Until([&] { return !replica->IsReloading; }, replica->reloadTime + 2.0f));
  EXPECT_EQ(animator->GetInteger("ReloadEquipAnim"), 0);
  // The owner's record has said firing throughout the reload, so an unchanged count over the next
  // second shows that a held trigger does not restart the loop.
  const int afterReload = recoil->kicks();
  Run(1.0f);
  EXPECT_EQ(recoil->kicks(), afterReload) << "firing resumed without a new press";
  beta.record = Record(false, 100.0f, 1, at);
  // The release has to reach the replica before the next press is written. Otherwise the new
  // record could replace this one before it was sent, and the owner would seem never to have let
  // go.
  ASSERT_TRUE(Until([&] { return !replica->coroutineRuning; }));
  beta.record = Record(true, 100.0f, 1, at);
  EXPECT_TRUE(Until([&] { return recoil->kicks() > afterReload; }, 5.0f));

  // The owner's grenade reaches the room as its own object: the avatar throws, setting the flag
  // once; the throw state clears it halfway through.
  ASSERT_NE(beta.client->Instantiate(std::string(RemotePlayerViews::GRENADE_TEMPLATE), {at.x, at.y + 2.0f, at.z},
                                     {0, 0, 0, 1}, 0),
            0);
  // The flag is also false before the throw, so it must be seen set first for the wait on its
  // clearing to mean anything.
  ASSERT_TRUE(Until([&] { return animator->GetBool("GrenadeThrow"); }, 5.0f)) << "the avatar did not throw";
  EXPECT_TRUE(Until([&] { return !animator->GetBool("GrenadeThrow"); }, 5.0f));
}

TEST_F(RemotePlayers, AReplicaTurnsItsUpperBodyHeadAndHandsTowardItsAimAndLetsGoOfThemWhileDead) {
  StartMatch();
  Other& beta = Join("beta");
  RemotePlayer* replica = RemotePlayerViews::ByView(beta.view);
  const engine::Vector3 at = Near(4.0f);
  beta.record = Record(false, 100.0f, 1, at);
  ASSERT_TRUE(Until([&] { return engine::Distance(replica->transform().position(), at) < 0.01f; }));
  const BodyParts* body = replica->bodyParts.Get();
  ASSERT_TRUE(body && body->Spine && body->Head && body->RightHand && body->LeftHand);
  engine::Transform& spine = *body->Spine.Get();
  engine::Transform& head = *body->Head.Get();
  engine::Transform& right = *body->RightHand.Get();
  engine::Transform& left = *body->LeftHand.Get();
  const engine::Transform& model = replica->PlayerAvatar->transform();
  // Directions are compared in the body's own frame, so the result doesn't depend on which way the
  // avatar faces in the world. The unit length is needed by the asin in pitchOf.
  const auto inModel = [&](const engine::Vector3& d) { return engine::Normalized(model.InverseTransformDirection(d)); };
  // Zero is straight ahead and positive is to the right, matching the way the aim directions are
  // built below.
  const auto yawOf = [](const engine::Vector3& d) { return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg; };
  const auto pitchOf = [](const engine::Vector3& d) { return std::asin(d.y) * engine::Mathf::Rad2Deg; };
  // Reference for the check that the right hand turns together with the spine: a hand carried
  // along keeps this distance.
  const float restGrip = engine::Distance(right.position(), spine.position());

  const struct {
    float yaw, pitch;  // of the aim point, from the spine, in the body's frame
    // The turn stops at 60 degrees of yaw and 50 of pitch: an aim at 150 gives 60, and one at 80
    // up gives 50. The first two cases lie inside the limits and are followed exactly.
    float turnedYaw, turnedPitch;
  } cases[] = {{30, 20, 30, 20}, {-45, -10, -45, -10}, {150, 0, 60, 0}, {0, 80, 0, 50}};
  for (const auto& c : cases) {
    const float y = c.yaw * engine::Mathf::Deg2Rad, p = c.pitch * engine::Mathf::Deg2Rad;
    // Unit vector for the yaw and pitch. For 30 and 20 it is about (0.470, 0.342, 0.814), from
    // which yawOf and pitchOf get 30 and 20 back.
    const engine::Vector3 direction{std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    // Ten units away, so that a small shift of the spine while it turns hardly changes the angle
    // to the point.
    const engine::Vector3 point = spine.position() + model.TransformDirection(direction) * 10.0f;
    beta.record = Record(false, 100.0f, 1, at, true, point);
    // The aim point has to arrive before the pose is timed; the short run after it lets the pose
    // catch up.
    ASSERT_TRUE(Until([&] { return engine::Distance(replica->targetPos, point) < 0.01f; }));
    Run(0.2f);
    const engine::Vector3 facing = inModel(spine.forward());
    EXPECT_NEAR(yawOf(facing), c.turnedYaw, 1.5f) << c.yaw << "," << c.pitch;
    EXPECT_NEAR(pitchOf(facing), c.turnedPitch, 1.5f) << c.yaw << "," << c.pitch;
    // Where the spine stops at its limit the head isn't expected to reach the point, so only the
    // cases within the limits are checked. The exact float comparison works because both columns
    // hold the same literals.
    if (c.yaw == c.turnedYaw && c.pitch == c.turnedPitch) {
      EXPECT_LT(engine::Angle(head.forward(), point - head.position()), 1.5f) << "the head looks elsewhere";
    }
    EXPECT_NEAR(engine::Distance(right.position(), spine.position()), restGrip, 0.01f) << "the grip left the body";
    // Measured along the spine's own direction, so the left hand has to stay in front however far
    // the body has turned.
    EXPECT_GT(engine::Dot(left.position() - right.position(), spine.forward()), 0.1f)
        << "the left hand does not hold the weapon ahead of the right";
  }

  // Dead, the ragdoll has the body: the pose stays as it fell. Back alive, the aim has it again.
  ASSERT_TRUE(beta.client->Rpc(beta.view, "Die", services::rooms::RpcTarget::All, {}));
  ASSERT_TRUE(Until([&] { return replica->IsDead; }));
  EXPECT_FALSE(replica->aim->enabled());
  EXPECT_FALSE(replica->ik->enabled());
  ASSERT_TRUE(beta.client->Rpc(beta.view, "Respawn", services::rooms::RpcTarget::All, {}));
  ASSERT_TRUE(Until([&] { return !replica->IsDead; }));
  EXPECT_TRUE(replica->aim->enabled());
  EXPECT_TRUE(replica->ik->enabled());
}

TEST_F(RemotePlayers, TeamMatesShowTheirLabelWithinFortyMetresAndOtherTeamsNever) {
  StartMatch();
  const std::uint8_t mine = LocalAvatar()->curTeam;
  const std::uint8_t theirs = mine == 1 ? 2 : 1;
  Other& mate = Join("beta");
  Other& enemy = Join("gamma");
  mate.record = Record(false, 100.0f, mine, Near(60.0f));
  // Much nearer than the team-mate ever comes, so distance cannot be what keeps this label hidden.
  enemy.record = Record(false, 100.0f, theirs, Near(3.0f));
  RemotePlayer* mateReplica = RemotePlayerViews::ByView(mate.view);
  RemotePlayer* enemyReplica = RemotePlayerViews::ByView(enemy.view);
  const auto shown = [](const RemotePlayer* player) {
    return player->playerLabelParent && player->playerLabelParent->activeSelf();
  };
  // Join's first record had team 0, so the team-mate only counts as one after the new record has
  // arrived.
  ASSERT_TRUE(Until([&] { return mateReplica->playerLabelParent && mateReplica->curTeam == mine; }));
  Run(2.0f);
  EXPECT_FALSE(shown(mateReplica)) << "a team-mate 60 m away shows a label";
  mate.record = Record(false, 100.0f, mine, Near(30.0f));
  ASSERT_TRUE(Until([&] { return shown(mateReplica); }, 5.0f)) << "a team-mate 30 m away shows no label";
  EXPECT_EQ(mateReplica->playerLabel->text(), "nick-beta");
  // The label depends on what came before: at 60 m it never appeared, but once shown at 30 m it
  // stays on even at 80 m.
  mate.record = Record(false, 100.0f, mine, Near(80.0f));
  Run(2.0f);
  EXPECT_TRUE(shown(mateReplica)) << "the label went when the team-mate walked away";
  EXPECT_FALSE(shown(enemyReplica)) << "a player of the other team shows a label";

  // The health bar: red below 40, green above 99, left as it was between.
  const struct {
    float health;
    engine::Color colour;
  } steps[] = {{39.0f, SaveManager::Colors::COLOR_RED_HP},
               {70.0f, SaveManager::Colors::COLOR_RED_HP},
               {100.0f, SaveManager::Colors::COLOR_GREEN_HP},
               {70.0f, SaveManager::Colors::COLOR_GREEN_HP}};
  for (const auto& step : steps) {
    mate.record = Record(false, step.health, mine, Near(10.0f));
    ASSERT_TRUE(Until([&] { return mateReplica->Health == step.health; }));
    // The new health is stored before the bar is necessarily redrawn, so the bar gets time of its
    // own.
    Run(1.0f);
    const ui::UISprite* bar = mateReplica->playerHealthBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->color(), step.colour) << "health " << step.health;
    EXPECT_NEAR(bar->fillAmount(), step.health / 100.0f, 1e-3f);
  }
  EXPECT_EQ(mateReplica->playerCountry->spriteName(), "de");
}

TEST_F(RemotePlayers, TheOppositeOfNoTeamIsBlueAndAReadyCallAfterTheEndFreesNothing) {
  StartMatch();
  RemotePlayer* local = LocalAvatar();
  local->curTeam = TeamRules::NONE;
  local->SwitchToOppositeTeam();
  EXPECT_EQ(local->curTeam, TeamRules::BLUE);
  // The local field changes at once, whereas the room property is waited for.
  EXPECT_TRUE(Until([&] { return MatchOptions::GetTeam(*game().LocalPlayer()) == TeamRules::BLUE; }));
  local->SwitchToOppositeTeam();
  EXPECT_EQ(local->curTeam, TeamRules::RED);

  InputControl* input = local->fpsPlayer ? local->fpsPlayer->InputComponent.Get() : nullptr;
  ASSERT_NE(input, nullptr);
  // Set by hand so that a SendReady which does its work is visible: it has to clear both flags and
  // set IsReady, and an ignored one leaves all three as they are.
  input->FreezeFire = input->FreezeControls = true;
  local->IsReady = false;
  GameManager::Instance()->IsGameEnded = true;
  local->SendReady(TimerType::GET_READY);
  EXPECT_TRUE(input->FreezeFire);
  EXPECT_TRUE(input->FreezeControls);
  EXPECT_FALSE(local->IsReady);
  GameManager::Instance()->IsGameEnded = false;
  // Has to come before the GET_READY call, because once the player is ready a RESPAWN that readied
  // it would go unnoticed.
  local->SendReady(TimerType::RESPAWN);
  EXPECT_FALSE(local->IsReady) << "only the get-ready timer readies the player";
  local->SendReady(TimerType::GET_READY);
  EXPECT_FALSE(input->FreezeFire);
  EXPECT_TRUE(local->IsReady);
}

// A room of team deathmatch where a red player waits: the game client that joins goes blue, at
// its set-up and when it draws again three seconds later.
TEST_F(RemotePlayers, AJoinerTakesTheSmallerTeam) {
  // Does not use StartMatch, which plays alone in the match; here the peer has to own the room
  // before the game looks for one.
  Level(10);
  services::rooms::RoomClient& host = Peer("host");
  auto options = MatchOptions::GetRoomOptions("Motel_1", MultiplayerGameMode::TEAM_DEATHMATCH);
  ASSERT_TRUE(host.CreateRoom("", options));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  services::rooms::PropertyTable table;
  // Makes the count red 1, blue 0 for the joiner. The teams are unequal, so the outcome is blue
  // whatever the random draw says.
  services::rooms::SetProperty(table, "PT", std::uint8_t{1});
  ASSERT_TRUE(host.SetPlayerProperties(host.LocalActor(), table));
  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeTeamDeathmatch"));
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
  ASSERT_TRUE(Until([&] { return game().InRoom(); }));
  // If the game had opened a room of its own, its team would say nothing about the host's.
  ASSERT_EQ(game().Room()->name, host.Room()->name);
  ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr && LocalAvatar()->wasInit; }, 90.0f));
  std::vector<std::uint8_t> published;
  // Collects each team the joiner announces from here on, because the final value alone would miss
  // a short spell on red. The host's own property changes are left out, as the host is red.
  host.callbacks().onPlayerPropertiesChanged = [&](const services::rooms::RoomMember& player,
                                                   const services::rooms::PropertyTable&) {
    if (player.actor != host.LocalActor()) published.push_back(MatchOptions::GetTeam(player));
  };
  // Longer than the three seconds until the second draw, so that draw falls within the observed
  // time.
  Run(4.0f);
  EXPECT_EQ(LocalAvatar()->curTeam, TeamRules::BLUE);
  const services::rooms::RoomMember* joiner = host.Room()->Player(game().LocalActor());
  ASSERT_NE(joiner, nullptr);
  EXPECT_EQ(MatchOptions::GetTeam(*joiner), TeamRules::BLUE);
  for (const std::uint8_t team : published) EXPECT_NE(team, TeamRules::RED) << "the joiner was put on the larger team";
}

}  // namespace
}  // namespace online_test
