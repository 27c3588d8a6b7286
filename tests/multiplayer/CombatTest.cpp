#include "tests/multiplayer/OnlineScenario.h"

#include "core/items/EncryptedList.h"
#include "core/items/HUDSlot.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/TitleData.h"
#include "core/player/PlayerCharacter.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/NetworkTimer.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponRules.h"
#include "player/weapons/WeaponShot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace online_test {
namespace {

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;
using Score = PlayerScoreItem::ScoreItem;

constexpr const char* kSoldier = "!!!FPS Player Soldier";

// What a plain peer saw of the game's calls, by call name and view.
struct Seen {
  std::vector<std::pair<std::int32_t, int>> scores;  // view, score type
  std::map<std::string, std::vector<std::int32_t>> calls;
  std::vector<std::string> switches;
};

class OnlineCombat : public OnlineLobby {
 protected:
  OnlineCombat() {
    // What the game's start-up reads: the settings that decipher the built-in item list, and
    // the backend's customisation catalogue.
    engine::Settings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data" / "settings.json");
    SaveManager::LoadSettings();
    std::ifstream catalogue(std::filesystem::path(engine::Resources::ContentRoot()) / "data" / "title" /
                            "customization.json");
    TitleData::Set("customization", std::string(std::istreambuf_iterator<char>(catalogue), {}));
  }

  // A second player in the game client's room, listening to the player calls.
  services::rooms::RoomClient& Joiner(const std::string& id, Seen& seen) {
    services::rooms::RoomClient& peer = Peer(id);
    const auto record = [&seen](std::string name) {
      return [&seen, name](const RpcInfo& info, const std::vector<Value>&) { seen.calls[name].push_back(info.viewId); };
    };
    peer.RegisterRpc("IncrementScore", {ValueType::Int32}, [&seen](const RpcInfo& info, const std::vector<Value>& args) {
      seen.scores.emplace_back(info.viewId, std::get<std::int32_t>(args[0]));
    });
    peer.RegisterRpc("SwitchWeapon", {ValueType::String, ValueType::Float32},
                     [&seen](const RpcInfo&, const std::vector<Value>& args) {
                       seen.switches.push_back(std::get<std::string>(args[0]));
                     });
    for (const char* name : {"Die", "Respawn", "RequestCurrentWeapon", "Reload"}) peer.RegisterRpc(name, {}, record(name));
    peer.RegisterRpc("GotHitByPlayer", {ValueType::String, ValueType::Int32, ValueType::String}, record("GotHitByPlayer"));
    peer.RegisterRpc("SpawnCustomization", {ValueType::String}, record("SpawnCustomization"));
    EXPECT_TRUE(peer.JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return peer.InRoom(); })) << id << " did not join";
    return peer;
  }

  // The peer's own player object, as the game client's replica of it.
  RemotePlayer* Replica(services::rooms::RoomClient& peer, std::int32_t& view) {
    view = peer.Instantiate(kSoldier, {1, 4, 1}, {0, 0, 0, 1});
    EXPECT_NE(view, 0);
    RemotePlayer* replica = nullptr;
    EXPECT_TRUE(Until([&] { return (replica = RemotePlayer::FindByView(view)) != nullptr; }, kLong));
    return replica;
  }

  // The local player once its get-ready time has run out.
  RemotePlayer* ReadyLocalPlayer() {
    network = NetworkManager::Instance();
    EXPECT_TRUE(Until([&] { return LocalAvatar() && LocalAvatar()->IsReady; }, kLong)) << "the player never got ready";
    return LocalAvatar();
  }

  FPSPlayer* Body() {
    PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->fpsPlayer.Get() : nullptr;
  }

  float Health() {
    const FPSPlayer* body = Body();
    return body ? body->hitPoints : -1.0f;
  }

  static void Hit(services::rooms::RoomClient& from, std::int32_t view, int damage, const std::string& attacker) {
    ASSERT_TRUE(from.Rpc(view, "GotHitByPlayer", RpcTarget::All, {std::string("Bip01 Spine"), damage, attacker}));
  }


  // Server-clock waits take real time; a fixed-step frame takes almost none.
  static constexpr float kLong = 5000.0f;
};

TEST_F(OnlineCombat, APlayerKilledByAnotherDiesOnceCreditsOnlyItsKillerAndComesBackReady) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  Seen beta, delta;
  services::rooms::RoomClient& b = Joiner("beta", beta);
  services::rooms::RoomClient& d = Joiner("delta", delta);
  std::int32_t bView = 0, dView = 0;
  RemotePlayer* shooter = Replica(b, bView);
  ASSERT_NE(shooter, nullptr);
  ASSERT_NE(Replica(d, dView), nullptr);
  RemotePlayer* self = ReadyLocalPlayer();
  ASSERT_NE(self, nullptr);
  const std::int32_t cView = self->ViewID;
  const float full = Health();
  ASSERT_GT(full, 0.0f);

  // A hit from a player whose weapon nobody knows yet is not believed.
  Hit(b, cView, 20, "beta");
  Mark(b, {&game()});
  EXPECT_EQ(Health(), full);
  ASSERT_TRUE(b.Rpc(bView, "SwitchWeapon", RpcTarget::Others, {std::string("ak47"), 0.1f}));
  ASSERT_TRUE(Until([&] { return shooter->currentWeapon == "ak47"; }, kLong));

  // Forged calls change nothing: another peer's "Die", damage that no weapon does, a hit named
  // after someone else, a zombie hit from a peer that is not the master, a kill credit from a
  // living player.
  ASSERT_TRUE(b.Rpc(cView, "Die", RpcTarget::All, {}));
  Hit(b, cView, -50, "beta");
  Hit(b, cView, 20, "delta");
  ASSERT_TRUE(b.Rpc(cView, "GotHitByAI", RpcTarget::All, {std::string("zombie-1"), 500.0f}));
  ASSERT_TRUE(b.Rpc(cView, "IncrementScore", RpcTarget::Player, {static_cast<std::int32_t>(Score::ENEMY_KILL)},
                    game().LocalActor()));
  Mark(b, {&game()});
  EXPECT_FALSE(self->IsDead);
  EXPECT_EQ(Health(), full);
  EXPECT_EQ(PlayerManager::Instance()->PlayerKills, 0);

  // An outsized hit is cut to what the weapon can do at most.
  Hit(b, cView, 100000, "beta");
  ASSERT_TRUE(Until([&] { return Health() < full; }, kLong));
  const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
  const WeaponInfo* ak = WeaponRules::FindCatalogueWeapon("ak47", catalogue);
  ASSERT_NE(ak, nullptr);
  EXPECT_GE(Health(), full - static_cast<float>(WeaponRules::MaxPlayerHitDamage(*ak)) - 0.5f);

  // B hits until C's own peer announces the death.
  for (int i = 0; i < 20 && !self->IsDead; ++i) {
    Hit(b, cView, 30, "beta");
    Mark(b, {&game()});
  }
  ASSERT_TRUE(self->IsDead) << "the player never died";
  const float diedAt = game().ServerTime();
  Mark(game(), {&b, &d});
  EXPECT_EQ(self->Deaths, 1);
  EXPECT_EQ(PlayerManager::Instance()->Deaths, 1);
  // The forged "Die" reached everyone too; the owner's own is the last.
  ASSERT_FALSE(beta.calls["Die"].empty());
  EXPECT_EQ(beta.calls["Die"].back(), cView);
  EXPECT_EQ(beta.scores, (std::vector<std::pair<std::int32_t, int>>{{bView, static_cast<int>(Score::ENEMY_KILL)}}));
  EXPECT_TRUE(delta.scores.empty()) << "the kill credit reached a bystander";
  EXPECT_TRUE(network->GetRespawnTimer()->IsRunning());

  // A "Respawn" from another peer does not bring the player back.
  ASSERT_TRUE(d.Rpc(cView, "Respawn", RpcTarget::All, {}));
  Mark(d, {&game(), &b});
  EXPECT_TRUE(self->IsDead);
  beta.calls.clear();

  ASSERT_TRUE(Until([&] { return !self->IsDead; }, kLong)) << "no respawn";
  const float respawnedAt = game().ServerTime();
  EXPECT_GE(respawnedAt - diedAt, static_cast<float>(NetworkTimer::RESPAWN_TIME) - 0.1f);
  EXPECT_FALSE(self->IsReady) << "a respawned player can be hit before its get-ready time";
  EXPECT_EQ(Health(), full);
  ASSERT_TRUE(Until([&] { return self->IsReady; }, kLong));
  EXPECT_GE(game().ServerTime() - respawnedAt, static_cast<float>(NetworkTimer::READY_TIME) - 0.1f);
  Mark(game(), {&b});
  EXPECT_EQ(beta.calls["Respawn"], std::vector<std::int32_t>{cView});
  EXPECT_EQ(self->Deaths, 1);
}

TEST_F(OnlineCombat, AFreeTeamSwitchIsADeathThatCreditsNoOne) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  Seen beta;
  services::rooms::RoomClient& b = Joiner("beta", beta);
  std::int32_t bView = 0;
  RemotePlayer* shooter = Replica(b, bView);
  ASSERT_NE(shooter, nullptr);
  RemotePlayer* self = ReadyLocalPlayer();
  ASSERT_NE(self, nullptr);
  ASSERT_TRUE(b.Rpc(bView, "SwitchWeapon", RpcTarget::Others, {std::string("ak47"), 0.1f}));
  ASSERT_TRUE(Until([&] { return shooter->currentWeapon == "ak47"; }, kLong));
  const float full = Health();
  Hit(b, self->ViewID, 10, "beta");
  ASSERT_TRUE(Until([&] { return Health() < full; }, kLong));
  ASSERT_EQ(self->lastHitPlayerId, "beta");

  // The results screen's switch: the local player dies on the spot.
  self->Die();
  Mark(game(), {&b});
  EXPECT_TRUE(self->IsDead);
  EXPECT_EQ(self->Deaths, 1);
  EXPECT_TRUE(beta.scores.empty()) << "a team switch earned the last attacker a kill";
}

TEST_F(OnlineCombat, AReplicaCarriesItsOwnersWeaponAndHeadWearAndRefusesWhatIsNotInTheCatalogue) {
  Level(10);
  StartOnline();
  PlayTeamDeathmatchAlone();
  Seen beta, delta;
  services::rooms::RoomClient& b = Joiner("beta", beta);
  services::rooms::RoomClient& d = Joiner("delta", delta);
  std::int32_t bView = 0;
  RemotePlayer* replica = Replica(b, bView);
  ASSERT_NE(replica, nullptr);
  // The replica asks its owner for the weapon once it has settled.
  ASSERT_TRUE(Until([&] { return !beta.calls["RequestCurrentWeapon"].empty(); }, kLong));
  EXPECT_EQ(beta.calls["RequestCurrentWeapon"].front(), bView);

  // Case and spaces around an id do not matter; the model sits in the left hand's holder.
  ASSERT_TRUE(b.Rpc(bView, "SwitchWeapon", RpcTarget::Others, {std::string("  AK47 "), 0.1f}));
  ASSERT_TRUE(Until([&] { return replica->currentWeaponObj.Get() != nullptr; }, kLong));
  EXPECT_EQ(replica->currentWeapon, "ak47");
  EXPECT_EQ(replica->currentWeaponObj->name(), "ak47");
  EXPECT_EQ(replica->currentWeaponObj->transform().parent()->gameObject().name(), "WeaponHolderLeft");
  EXPECT_FALSE(replica->IsCurrentWeaponMelee);

  // Ids that are no weapon of the catalogue, and a switch by a peer that does not own the
  // player, keep the model.
  const engine::Ref<engine::GameObject> model = replica->currentWeaponObj;
  for (const std::string& id : {std::string(kSoldier), std::string("!Unarmed"), std::string("NoSuchGun")})
    ASSERT_TRUE(b.Rpc(bView, "SwitchWeapon", RpcTarget::Others, {id, 0.1f}));
  ASSERT_TRUE(d.Rpc(bView, "SwitchWeapon", RpcTarget::Others, {std::string("Katana"), 0.6f}));
  Mark(b, {&game()});
  Mark(d, {&game()});
  EXPECT_EQ(replica->currentWeapon, "ak47");
  EXPECT_TRUE(model) << "a refused switch destroyed the model";

  // A blade goes to the right hand and swings at its swing delay.
  ASSERT_TRUE(b.Rpc(bView, "SwitchWeapon", RpcTarget::Others, {std::string("Katana"), 0.6f}));
  ASSERT_TRUE(Until([&] { return replica->currentWeapon == "Katana"; }, kLong));
  EXPECT_FALSE(model);
  EXPECT_TRUE(replica->IsCurrentWeaponMelee);
  EXPECT_FLOAT_EQ(replica->fireRate, 0.3f);
  EXPECT_EQ(replica->currentWeaponObj->transform().parent()->gameObject().name(), "WeaponHolderRight");

  // Head-wear of the customisation catalogue with a placement on this character.
  const auto placement = PlayerCharacter::FindPlacement(replica->Character, "SoldierHelmet");
  ASSERT_TRUE(placement);
  ASSERT_TRUE(b.Rpc(bView, "SpawnCustomization", RpcTarget::Others, {std::string("NotAnItem")}));
  ASSERT_TRUE(b.Rpc(bView, "SpawnCustomization", RpcTarget::Others, {std::string(kSoldier)}));
  ASSERT_TRUE(d.Rpc(bView, "SpawnCustomization", RpcTarget::Others, {std::string("SoldierHelmet")}));
  Mark(b, {&game()});
  Mark(d, {&game()});
  EXPECT_FALSE(replica->customObj1);
  ASSERT_TRUE(b.Rpc(bView, "SpawnCustomization", RpcTarget::Others, {std::string("SoldierHelmet")}));
  ASSERT_TRUE(Until([&] { return replica->customObj1.Get() != nullptr; }, kLong));
  EXPECT_EQ(replica->customObj1->transform().parent(), replica->bodyParts->Head.Get());
  EXPECT_EQ(replica->customObj1->transform().localPosition(), placement->Position);
}

TEST_F(OnlineCombat, TheLocalPlayerTellsTheOthersItsWeaponWhenItChangesAndWhenAsked) {
  Level(10);
  CarryRifle();
  StartOnline();
  PlayTeamDeathmatchAlone();
  Seen beta;
  services::rooms::RoomClient& b = Joiner("beta", beta);
  RemotePlayer* self = ReadyLocalPlayer();
  ASSERT_NE(self, nullptr);
  ASSERT_TRUE(Until([&] { return !beta.switches.empty(); }, kLong)) << "the selected weapon was not announced";
  const std::string weapon = beta.switches.back();
  EXPECT_EQ(weapon, "AS_VAL");
  const std::size_t before = beta.switches.size();
  ASSERT_TRUE(b.Rpc(self->ViewID, "RequestCurrentWeapon", RpcTarget::Player, {}, game().LocalActor()));
  ASSERT_TRUE(Until([&] { return beta.switches.size() > before; }, kLong));
  EXPECT_EQ(beta.switches.back(), weapon);
}

TEST_F(OnlineCombat, TheLocalPlayersShotPassesAnEnemyReplicasMovementCapsuleToItsBody) {
  Level(10);
  CarryRifle();
  StartOnline();
  PlayTeamDeathmatchAlone();
  Seen beta;
  services::rooms::RoomClient& b = Joiner("beta", beta);
  std::int32_t bView = 0;
  RemotePlayer* enemy = Replica(b, bView);
  ASSERT_NE(enemy, nullptr);
  RemotePlayer* self = ReadyLocalPlayer();
  ASSERT_NE(self, nullptr);
  ASSERT_TRUE(Until([&] { return enemy->wasInit && enemy->bodyParts && enemy->bodyParts->Spine; }, kLong));
  // What the peer's stream would carry: the other team, ready to fight.
  enemy->curTeam = self->curTeam == 1 ? 2 : 1;
  enemy->IsReady = true;
  WeaponBehavior* weapon = nullptr;
  ASSERT_TRUE(Until([&] {
    PlayerManager* manager = PlayerManager::Instance();
    PlayerWeapons* weapons = manager ? manager->GetPlayerWeapons() : nullptr;
    weapon = weapons ? weapons->CurrentWeaponBehaviorComponent.Get() : nullptr;
    return weapon && !weapon->unarmed;
  }, 60.0f)) << "the player holds no weapon";

  const engine::Vector3 body = enemy->bodyParts->Spine->position();
  WeaponShot::Context ctx = weapon->ShotContext();
  ctx.origin = body + engine::Vector3(0.0f, 0.0f, -1.5f);
  ctx.frame = engine::LookRotation(engine::Vector3(0.0f, 0.0f, 1.0f));
  ctx.aim.shotSpread = 0.0f;
  ctx.random = [] { return 0.5f; };
  EXPECT_EQ(WeaponShot::FindTarget(ctx, {0.0f, 0.0f, 1.0f}), WeaponShot::Target::Enemy) << "auto-fire sees no enemy";
  EXPECT_EQ(WeaponShot::Fire(ctx).playerHitsSent, 1);
  ASSERT_TRUE(Until([&] { return !beta.calls["GotHitByPlayer"].empty(); }, kLong)) << "the hit never went out";
  EXPECT_EQ(beta.calls["GotHitByPlayer"], std::vector<std::int32_t>{bView});
}

}  // namespace
}  // namespace online_test
