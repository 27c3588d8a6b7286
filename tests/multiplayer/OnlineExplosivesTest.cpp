// Mines, grenades and barrels in matches, played by the shipped game client beside plain room
// clients that take the other players' parts (and forge the calls a cheat would).
#include "tests/multiplayer/OnlineScenario.h"

#include "backend/TitleKeys.h"
#include "core/items/EncryptedList.h"
#include "core/items/HUDSlot.h"
#include "core/items/ItemManager.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/TitleData.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "missions/GameManager.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/zombies/AIZombie.h"
#include "multiplayer/player/PlayerTransformSync.h"
#include "multiplayer/player/RemotePlayerViews.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponRules.h"
#include "player/weapons/WeaponShot.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace online_test {
namespace {

using services::rooms::NetworkView;
using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;
using services::rooms::Vec3;

constexpr int kGrenadeDamage = 120;
constexpr int kMineDamage = 150;

class OnlineExplosives : public OnlineLobby {
 protected:
  // One remote call as a client received it. The sender is the room's actor number, which lets a
  // test tell who really made the call, whatever name the arguments carry.
  struct Heard {
    std::string method;
    std::int32_t view = 0;
    std::int32_t sender = 0;
    std::vector<Value> args;
  };

  // Another player in the game's room: what it hears, the views it sees come and go, and (when it
  // has one) its player object with the stream record the test writes.
  struct Other {
    services::rooms::RoomClient* client = nullptr;
    std::int32_t view = 0;
    // Sent anew each time the room client asks for this view's state, so a change made here
    // reaches the game with the next update.
    std::vector<Value> record;
    std::vector<Heard> heard;
    std::vector<NetworkView> made;
    std::vector<std::int32_t> gone;

    // The pointers lead into the heard list, which grows as calls arrive. Use them before time
    // moves on again, or fetch them anew, since a growing vector moves its elements.
    std::vector<const Heard*> All(std::string_view method, std::int32_t view) const {
      std::vector<const Heard*> found;
      for (const Heard& h : heard)
        if (h.method == method && h.view == view) found.push_back(&h);
      return found;
    }
    std::size_t Count(std::string_view method, std::int32_t view) const { return All(method, view).size(); }
  };

  OnlineExplosives() {
    // What the game's start-up reads: the settings that decipher the built-in item list, and
    // the enemy tables of the shipped title data.
    engine::Settings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data" / "settings.json");
    SaveManager::LoadSettings();
    std::ifstream catalogue(std::filesystem::path(engine::Resources::ContentRoot()) / "data" / "title" /
                            "customization.json");
    TitleData::Set("customization", std::string(std::istreambuf_iterator<char>(catalogue), {}));
    UseShippedTitleData();

    // The player carries a rifle, grenades on the first quick-bar button and mines on the second.
    auto rifle = Rifle();
    // The damage is set before the lists are serialized below; a later change to the object would
    // not reach the stored text.
    rifle->Damage = 60;
    // Builds an owned, unlocked and equipped item. The slot decides which quick-bar button uses
    // it, and five are owned so that using one does not empty the stock.
    const auto pickup = [](const char* id, PickupType type, HUDSlot slot, int damage) {
      auto item = std::make_shared<PickupInfo>();
      item->ID = id;
      item->Name = id;
      item->Type = type;
      item->IsLocked = false;
      item->IsEquipped = true;
      item->EquipSlot = slot;
      item->OwnedAmount = 5;
      item->Value = damage;
      return item;
    };
    const ItemList items{rifle, pickup("frag_grenade", PickupType::GRENADE, HUDSlot::ITEM_PRIMARY, kGrenadeDamage),
                         pickup("mine", PickupType::MINE, HUDSlot::ITEM_SECONDARY, kMineDamage)};
    // The catalogue's records refresh the saved ones: the kinds and damages come from there.
    TitleData::Set("inventory_new", *EncryptedList::Serialize(items));
    // The saved inventory holds the same items as the title's catalogue, so a refresh from there
    // finds each id and leaves the carried set as it is.
    SaveManager::SetString(menu_test::Keys::INVENTORY, *EncryptedList::Serialize(items));
  }
  // The title keys are static and outlive the fixture, so values loaded for these tests would
  // otherwise reach the next one.
  ~OnlineExplosives() override { TitleKeys::ResetForTests(); }

  // The record of another player's stream: alive, of that team, standing there.
  static std::vector<Value> Record(std::uint8_t team, const engine::Vector3& at) {
    // The record has no field names: a value is known by its place and type. The team is the
    // twelfth of sixteen values and the position the fifteenth, and the integers are spelled
    // std::int32_t so that the variant holds exactly that type.
    return {false,           100.0f,          100.0f,          Vec3{1, 2, 3},    std::int32_t{42},
            true,            std::int32_t{2}, std::int32_t{350}, std::int32_t{4}, std::int32_t{1},
            std::int32_t{9}, team,            std::string("cloud"),            std::string("de"),
            Vec3{at.x, at.y, at.z}, Vec3{0, 0, 0}};
  }

  // Goes the way a player does, from the lobby's mode button to the play button. It waits first
  // for the room and then, with the long limit, for the player, because the map loads in between.
  // A failed ASSERT leaves this method alone, not the test that called it.
  void StartMatch(const char* modeButton) {
    Level(10);
    StartOnline();
    OpenLobby();
    ASSERT_TRUE(ui.Click(std::string(kLobby) + modeButton));
    ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
    ASSERT_TRUE(Until([&] { return game().InRoom(); })) << "no room was made";
    ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr; }, kLong)) << "the match did not start its player";
  }

  // The avatar is looked up again at each check, since it may not exist yet. An avatar that exists
  // is not enough: quick-bar items and team checks need a player that is ready.
  void WaitReady() {
    ASSERT_TRUE(Until([&] { return LocalAvatar() && LocalAvatar()->IsReady; }, kLong)) << "the player never got ready";
  }

  // Makes a plain client keep a record of what it hears without acting on it. It has no scene, so
  // calls and views that reach it come from the room and not from a game of its own.
  void Listen(Other& other) {
    services::rooms::RoomClient& peer = *other.client;
    using T = ValueType;
    const auto listen = [&peer, &other](const std::string& method, services::rooms::RpcSignature signature) {
      // The method name is captured by value because the parameter ends with this call, while the
      // handler runs much later. The record is captured by reference and must therefore stay at
      // its address.
      peer.RegisterRpc(method, signature, [&other, method](const RpcInfo& info, const std::vector<Value>& args) {
        other.heard.push_back({method, info.viewId, info.sender, args});
      });
    };
    listen("Init", {T::Vector3});
    listen("ExplodeGrenade", {});
    listen("Detonate", {});
    listen("DamageBeczka", {T::String, T::Float32});
    listen("Destroy", {});
    listen("GotHitByPlayer", {T::String, T::Int32, T::String});
    listen("ReceiveAIDamage", {T::String, T::Int32, T::Vector3, T::Vector3, T::Bool, T::String});
    // The same name is registered twice, with a bool and with a string as fifth argument. Both
    // land in the list under one name, so a test has to look at that argument to tell them apart.
    listen("ReceiveAIDamage", {T::String, T::Int32, T::Vector3, T::Vector3, T::String, T::String});
    peer.callbacks().onInstantiate = [&other](const NetworkView& view) { other.made.push_back(view); };
    peer.callbacks().onDestroy = [&other](std::int32_t view) { other.gone.push_back(view); };
  }

  // A player who joins the game's room; with a player object of that team far away, unless none
  // is wanted.
  Other& Join(const std::string& id, std::uint8_t team, bool player = true) {
    // Held by pointer, because the handlers keep references to the record: a second player joining
    // may move the vector's elements but not the object behind the pointer.
    others_.push_back(std::make_unique<Other>());
    Other& other = *others_.back();
    other.client = &Peer(id);
    // Listening starts before joining, so calls and views that the room hands over on entry are
    // recorded too.
    Listen(other);
    EXPECT_TRUE(other.client->JoinRoom(game().Room()->name));
    EXPECT_TRUE(Until([&] { return other.client->InRoom(); })) << id << " did not join";
    // A client without a player object can still send calls and hear them, which is enough for a
    // bystander or a forger.
    if (!player) return other;
    other.record = Record(team, {0.0f, 80.0f, 0.0f});
    other.client->callbacks().onSerializeView = [&other](const NetworkView&, std::vector<Value>& out) {
      out = other.record;
    };
    other.view = other.client->Instantiate(PlayerCharacter::CHARACTERS().front().PrefabName, {0, 80, 0}, {});
    EXPECT_NE(other.view, 0);
    // Existing is not enough: the replica's team arrives with the stream, and a blast that came
    // before it would judge friend and enemy by the wrong team.
    EXPECT_TRUE(Until([&] {
      const RemotePlayer* replica = RemotePlayerViews::ByView(other.view);
      return replica && replica->wasInit && replica->IsReady && replica->curTeam == team;
    }, kLong)) << id << "'s player object did not reach the game";
    // From here the test stands the replica where it wants it.
    if (PlayerTransformSync* sync = Replica(other).GetComponent<PlayerTransformSync>()) sync->syncPosition = false;
    return other;
  }

  // Dereferences the lookup, so it may be used only for a player that joined with an object and is
  // still in the match.
  RemotePlayer& Replica(const Other& other) { return *RemotePlayerViews::ByView(other.view); }

  // Stands a player with its feet at a spot.
  static void Place(RemotePlayer& player, const engine::Vector3& feet) {
    // A player's origin lies one metre above its feet, so feet at height 0 put the origin at 1.
    const engine::Vector3 at = feet + engine::Vector3(0.0f, 1.0f, 0.0f);
    // Body and transform are both moved, so that physics and scene agree on the spot at once. The
    // speed is cleared, or a falling replica would carry its fall on from the new place.
    if (auto* body = player.GetComponent<engine::Rigidbody>()) {
      body->SetVelocity({0, 0, 0});
      body->SetPosition(at);
    }
    player.transform().SetPosition(at);
  }

  // A zombie's origin is at its feet, so here the spot is used without the metre added for
  // players.
  static void Place(AIZombie& zombie, const engine::Vector3& feet) {
    if (auto* body = zombie.GetComponent<engine::Rigidbody>()) {
      body->SetVelocity({0, 0, 0});
      body->SetPosition(feet);
    }
    zombie.transform().SetPosition(feet);
  }

  static ExplodingObject* Explosive(std::int32_t view) { return RemotePlayerViews::ExplosiveByView(view); }

  // Mines and grenades are the same component as barrels, so the object type has to pick them out.
  // The pointers are good only until a barrel is destroyed.
  static std::vector<ExplodingObject*> Barrels() {
    std::vector<ExplodingObject*> barrels;
    for (ExplodingObject* explosive : engine::FindObjectsOfType<ExplodingObject>())
      if (explosive->ObjectType == ExplosionObjectType::SHOOT_AND_EXPLODE) barrels.push_back(explosive);
    return barrels;
  }

  // The explosive the game itself made, as the other peer saw it made.
  std::int32_t MadeByGame(const Other& seer, std::string_view prefab) {
    // The creator is compared as well as the prefab, since other peers can make the same kind of
    // object. The result is 0 while none has been seen, which is what the waiting tests poll for.
    for (const NetworkView& view : seer.made)
      if (view.prefab == prefab && view.creator == game().LocalActor()) return view.viewId;
    return 0;
  }


  // Looks the whole chain up at each check, because manager, weapons and behaviour may appear at
  // different times. After a timeout the failure is noted but the last value found is returned, so
  // the caller still checks for null.
  WeaponBehavior* HeldWeapon() {
    WeaponBehavior* weapon = nullptr;
    EXPECT_TRUE(Until([&] {
      PlayerManager* manager = PlayerManager::Instance();
      PlayerWeapons* weapons = manager ? manager->GetPlayerWeapons() : nullptr;
      weapon = weapons ? weapons->CurrentWeaponBehaviorComponent.Get() : nullptr;
      return weapon && !weapon->unarmed;
    }, 60.0f)) << "the player holds no weapon";
    return weapon;
  }

  // One shot of the player's weapon from two metres in front of the barrel, straight at it.
  static void ShootAt(WeaponBehavior& weapon, const ExplodingObject& barrel) {
    // Starts from the weapon's own shot context, so its damage and its reporting stay real, and
    // replaces just what chance or aim could change: origin, direction, spread and random numbers.
    // With no spread each shot goes straight along z into the barrel.
    WeaponShot::Context ctx = weapon.ShotContext();
    ctx.origin = barrel.transform().position() + engine::Vector3(0.0f, 0.0f, -2.0f);
    ctx.frame = engine::LookRotation(engine::Vector3(0.0f, 0.0f, 1.0f));
    ctx.aim.shotSpread = 0.0f;
    ctx.random = [] { return 0.5f; };
    WeaponShot::Fire(ctx);
  }

  // A value of another type makes std::get throw, so a wrongly typed argument fails the test
  // rather than being read as an empty text.
  static std::string Text(const Value& value) { return std::get<std::string>(value); }

  // Server-clock waits take real time; a fixed-step frame takes almost none.
  static constexpr float kLong = 5000.0f;
  // Owns the records that the clients' handlers refer to for the whole length of a test.
  std::vector<std::unique_ptr<Other>> others_;
};

// Follows one grenade from the button to its removal, seen from an enemy's client. The two
// neighbours differ in team and not in distance, so the hit on one and not the other shows the
// team rule.
TEST_F(OnlineExplosives, AGrenadeFromTheQuickBarGoesOffOnEveryPeerAndHitsTheEnemyBesideItOnce) {
  StartMatch("btnModeTeamDeathmatch");
  WaitReady();
  const std::uint8_t ours = LocalAvatar()->curTeam;
  const std::uint8_t theirs = ours == 1 ? 2 : 1;
  Other& enemy = Join("beta", theirs);
  Other& mate = Join("gamma", ours);

  ASSERT_TRUE(ui.Click("btnItem1"));
  ASSERT_TRUE(Until([&] { return MadeByGame(enemy, RemotePlayerViews::GRENADE_TEMPLATE) != 0; }, kLong))
      << "the grenade was not made for the others";
  const std::int32_t view = MadeByGame(enemy, RemotePlayerViews::GRENADE_TEMPLATE);
  // The reference turns false once the object is destroyed, so it can be tested after the blast
  // where a raw pointer would dangle.
  const engine::Ref<ExplodingObject> grenade(Explosive(view));
  ASSERT_TRUE(grenade);
  EXPECT_EQ(grenade->ownerActor, game().LocalActor());
  // The throw and the fuse are the thrower's calls, heard by every peer.
  ASSERT_TRUE(Until([&] { return enemy.Count("ExplodeGrenade", view) > 0; }, kLong));
  // The fuse call has been heard by now, so the throw must have come before it, and exactly once.
  ASSERT_EQ(enemy.Count("Init", view), 1u);
  EXPECT_EQ(enemy.All("Init", view).front()->sender, game().LocalActor());
  EXPECT_EQ(enemy.All("ExplodeGrenade", view).front()->sender, game().LocalActor());

  // The enemy and the team-mate stand beside it until it goes off.
  ASSERT_TRUE(Until([&] {
    if (!grenade) return false;
    const engine::Vector3 at = grenade->transform().position();
    // The grenade moves until it goes off, so both are put beside it again at each check, 1.5
    // metres to either side.
    Place(Replica(enemy), at + engine::Vector3(1.5f, 0.0f, 0.0f));
    Place(Replica(mate), at + engine::Vector3(-1.5f, 0.0f, 0.0f));
    return grenade->detonated;
  }, kLong)) << "the grenade never went off";
  ASSERT_TRUE(Until([&] { return !grenade; }, kLong)) << "the grenade stayed after going off";
  ASSERT_TRUE(Until([&] { return std::count(enemy.gone.begin(), enemy.gone.end(), view) > 0; }, kLong))
      << "the grenade's view stayed in the room";
  EXPECT_EQ(game().View(view), nullptr);
  // The exact counts below mean something only when the game's calls have arrived, so they are
  // taken after the mark.
  Mark(game(), {enemy.client, mate.client});

  const std::vector<const Heard*> hits = enemy.All("GotHitByPlayer", enemy.view);
  ASSERT_EQ(hits.size(), 1u) << "one blast, one hit";
  EXPECT_EQ(hits.front()->sender, game().LocalActor());
  EXPECT_EQ(Text(hits.front()->args[0]), "Bip01 Spine");
  EXPECT_EQ(std::get<std::int32_t>(hits.front()->args[1]), kGrenadeDamage);
  EXPECT_EQ(Text(hits.front()->args[2]), game().UserId()) << "the kill is the thrower's";
  // The count comes from the same client that heard the enemy's hit, so a zero means that no call
  // was sent and not that nobody listened.
  EXPECT_EQ(enemy.Count("GotHitByPlayer", mate.view), 0u) << "a grenade spares its thrower's team";
}

// Here the game is the onlooker: a plain client owns the explosives and another one, without a
// player object, sends calls it has no right to.
TEST_F(OnlineExplosives, AnotherPlayersGrenadeIsBuiltAndGoesOffHereOnItsOwnersCallsOnly) {
  StartMatch("btnModeTeamDeathmatch");
  WaitReady();
  const std::uint8_t theirs = LocalAvatar()->curTeam == 1 ? 2 : 1;
  Other& thrower = Join("beta", theirs);
  Other& cheat = Join("delta", theirs, false);
  const engine::Vector3 near = LocalAvatar()->transform().position() + engine::Vector3(2.0f, 1.0f, 0.0f);

  // A view that goes before anything is thrown takes its object with it.
  const std::int32_t dud = thrower.client->Instantiate(std::string(RemotePlayerViews::MINE_TEMPLATE),
                                                       {near.x, near.y, near.z}, {0, 0, 0, 1});
  ASSERT_TRUE(Until([&] { return Explosive(dud) != nullptr; }, kLong)) << "the mine was not built here";
  const engine::Ref<ExplodingObject> mine(Explosive(dud));
  EXPECT_EQ(mine->ObjectType, ExplosionObjectType::MINE);
  ASSERT_TRUE(thrower.client->Destroy(dud));
  // The destroy has to reach the game before the reference is checked, otherwise the mine would
  // still be standing.
  Mark(*thrower.client, {&game()});
  EXPECT_FALSE(mine);

  const std::int32_t view = thrower.client->Instantiate(std::string(RemotePlayerViews::GRENADE_TEMPLATE),
                                                        {near.x, near.y, near.z}, {0, 0, 0, 1});
  ASSERT_TRUE(Until([&] { return Explosive(view) != nullptr; }, kLong)) << "the grenade was not built here";
  const engine::Ref<ExplodingObject> grenade(Explosive(view));
  EXPECT_EQ(grenade->ObjectType, ExplosionObjectType::GRENADE);
  EXPECT_EQ(grenade->ownerActor, thrower.client->LocalActor());

  // Calls on it from a peer that does not own it change nothing, the master's own included.
  ASSERT_TRUE(cheat.client->Rpc(view, "Init", RpcTarget::All, {Vec3{}}));
  ASSERT_TRUE(cheat.client->Rpc(view, "ExplodeGrenade", RpcTarget::All, {}));
  ASSERT_TRUE(cheat.client->Rpc(view, "Detonate", RpcTarget::AllBuffered, {}));
  ASSERT_TRUE(cheat.client->Rpc(view, "Destroy", RpcTarget::AllBuffered, {}));
  // The game is the room's master but not the thrower, so even its own call must not set the
  // grenade off.
  ASSERT_TRUE(game().Rpc(view, "Detonate", RpcTarget::All, {}));
  Mark(*cheat.client, {&game()});
  Mark(game(), {thrower.client});
  // Waits half a second longer than the fuse burns. Had the forged ExplodeGrenade been accepted,
  // the grenade would have gone off within this time.
  driver.Seconds(grenade->DetonateDelay + 0.5f);
  ASSERT_TRUE(grenade) << "a forged call removed it";
  EXPECT_FALSE(grenade->detonated);
  // The log shows that the calls did arrive and were turned down; without it, lost calls would
  // pass the checks above as well.
  EXPECT_TRUE(driver.logs().Contains("refused from actor"));

  // The thrower's throw and fuse: it goes off here too, and the thrower alone tells what it hit.
  ASSERT_TRUE(thrower.client->Rpc(view, "Init", RpcTarget::All, {Vec3{}}));
  ASSERT_TRUE(thrower.client->Rpc(view, "ExplodeGrenade", RpcTarget::All, {}));
  ASSERT_TRUE(Until([&] { return grenade && grenade->detonated; }, kLong)) << "the owner's grenade never went off";
  Mark(game(), {thrower.client});
  // The blast is played on each peer, but if each also reported its hits, one grenade would hurt
  // its victims once per peer.
  for (const Heard& heard : thrower.heard)
    EXPECT_FALSE(heard.sender == game().LocalActor() &&
                 (heard.method == "GotHitByPlayer" || heard.method == "ReceiveAIDamage"))
        << heard.method << " from a peer that did not throw it";

  // Its blast's hit on the local player counts as a blast, whatever the thrower holds.
  RemotePlayer* self = LocalAvatar();
  const float before = self->Health;
  // More than 60 health keeps the player alive through the hit, so the loss can be compared
  // exactly: from 100 it would go to 40.
  ASSERT_GT(before, 60.0f);
  ASSERT_TRUE(thrower.client->Rpc(self->ViewID, "GotHitByPlayer", RpcTarget::All,
                                  {std::string("Spine"), std::int32_t{60}, thrower.client->UserId()}));
  ASSERT_TRUE(Until([&] { return self->Health < before; }, kLong)) << "the blast's hit was refused";
  EXPECT_FLOAT_EQ(self->Health, before - 60.0f);
}

// Runs in survival, where the game as master spawns the zombies. The second client has no player
// object and just listens for what the others are told.
TEST_F(OnlineExplosives, AMineFromTheQuickBarIsSetOffByAZombieAndHurtsItOnEveryPeer) {
  StartMatch("btnModeSurvival");
  Other& other = Join("beta", 0, false);
  WaitReady();
  AIZombie* zombie = nullptr;
  ASSERT_TRUE(Until([&] {
    // A zombie counts once it is alive, has its id and is initialised; before that, a hit could
    // not be matched to it by id.
    for (AIZombie* z : engine::FindObjectsOfType<AIZombie>())
      if (!z->IsDead && !z->ID.empty() && z->wasInit) zombie = z;
    return zombie != nullptr;
  }, kLong)) << "the master spawned no zombie";
  const engine::Ref<AIZombie> victim(zombie);
  // Copied now, because the blast may kill and remove the zombie before its id is compared.
  const std::string victimId = zombie->ID;

  ASSERT_TRUE(ui.Click("btnItem2"));
  ASSERT_TRUE(Until([&] { return MadeByGame(other, RemotePlayerViews::MINE_TEMPLATE) != 0; }, kLong));
  const std::int32_t view = MadeByGame(other, RemotePlayerViews::MINE_TEMPLATE);
  const engine::Ref<ExplodingObject> mine(Explosive(view));
  ASSERT_TRUE(mine);
  ASSERT_TRUE(Until([&] { return other.Count("Init", view) > 0; }, kLong));
  // The mine must be armed first, so that the zombie's approach and nothing earlier is what sets
  // it off.
  ASSERT_TRUE(Until([&] { return mine && mine->init; }, kLong)) << "the mine never armed";

  // The zombie walks onto it.
  float before = 0.0f;
  ASSERT_TRUE(Until([&] {
    // The checks come before the placing, so the health kept is the one from the last look before
    // the mine went off. A mine or zombie that has vanished ends the wait too, and the next line
    // then tells whether the victim is left.
    if (!mine || !victim) return true;
    if (mine->detonated) return true;
    Place(*victim, mine->transform().position() + engine::Vector3(1.0f, 0.0f, 0.0f));
    before = victim->currentHealth;
    return false;
  }, kLong));
  ASSERT_TRUE(victim);
  ASSERT_TRUE(Until([&] { return other.Count("Detonate", view) > 0; }, kLong));
  EXPECT_EQ(other.All("Detonate", view).front()->sender, game().LocalActor());
  ASSERT_TRUE(Until([&] { return !victim || victim->IsDead || victim->currentHealth < before; }, kLong))
      << "the zombie took no damage";
  // A zombie that died has no remaining health worth comparing. One that lives has lost exactly
  // the mine's 150: from 400 it would stand at 250.
  if (victim && !victim->IsDead) {
    EXPECT_FLOAT_EQ(victim->currentHealth, std::max(0.0f, before - static_cast<float>(kMineDamage)));
  }
  ASSERT_TRUE(Until([&] { return !mine && std::count(other.gone.begin(), other.gone.end(), view) > 0; }, kLong));
  Mark(game(), {other.client});

  std::vector<const Heard*> blasts;
  // Both forms of the call have six arguments, so the bool in fifth place is what marks a blast;
  // ordinary hits carry a string there.
  for (const Heard& h : other.heard)
    if (h.method == "ReceiveAIDamage" && h.args.size() == 6 && std::holds_alternative<bool>(h.args[4])) blasts.push_back(&h);
  ASSERT_EQ(blasts.size(), 1u) << "one zombie in reach, one hit";
  EXPECT_EQ(blasts.front()->sender, game().LocalActor());
  EXPECT_EQ(Text(blasts.front()->args[0]), victimId);
  EXPECT_EQ(std::get<std::int32_t>(blasts.front()->args[1]), kMineDamage);
  EXPECT_EQ(Text(blasts.front()->args[5]), game().UserId());
}

// Shoots a barrel with the player's real weapon until it bursts, with one player of each team
// beside it. Unlike a grenade, a barrel hits the shooter's team as well.
TEST_F(OnlineExplosives, ABarrelThePlayerShootsLosesHealthOnEveryPeerAndItsBlastHurtsEveryTeam) {
  StartMatch("btnModeTeamDeathmatch");
  WaitReady();
  const std::uint8_t ours = LocalAvatar()->curTeam;
  Other& enemy = Join("beta", ours == 1 ? 2 : 1);
  Other& mate = Join("gamma", ours);
  const std::vector<ExplodingObject*> barrels = Barrels();
  ASSERT_FALSE(barrels.empty()) << "the map has no barrels";
  // A set drops duplicates, so it is as large as the list only if no two barrels share a name.
  // Calls are addressed by this number, and a shared one would damage the wrong barrel.
  std::set<std::string> names;
  for (const ExplodingObject* b : barrels) names.insert(b->viewName);
  EXPECT_EQ(names.size(), barrels.size()) << "two barrels share a view";
  EXPECT_EQ(names.count(""), 0u);

  const engine::Ref<ExplodingObject> barrel(barrels.front());
  // The name is the view number in decimal; std::stoi throws if it is not a number, which ends the
  // test.
  const std::int32_t view = std::stoi(barrel->viewName);
  const float full = barrel->MaxHealth;
  // Read before the shooting, because the barrel no longer exists when the hits are compared with
  // it.
  const int blast = barrel->Damage;
  // The barrel's origin is taken as 0.6 metres above the ground, so that the two players stand on
  // the floor beside it.
  const engine::Vector3 feet = barrel->transform().position() - engine::Vector3(0.0f, 0.6f, 0.0f);
  Place(Replica(enemy), feet + engine::Vector3(2.0f, 0.0f, 0.0f));
  Place(Replica(mate), feet + engine::Vector3(-2.0f, 0.0f, 0.0f));
  WeaponBehavior* weapon = HeldWeapon();
  ASSERT_NE(weapon, nullptr);

  // The number of shots depends on the barrel's health, so the loop stops when it bursts, and 40
  // shots bound it if it never does.
  for (std::size_t shot = 1; shot <= 40 && barrel && !barrel->detonated; ++shot) {
    ShootAt(*weapon, *barrel);
    // Each shot must be heard before the next is fired, so call number n belongs to shot n and the
    // last entry is the one to check.
    ASSERT_TRUE(Until([&] { return enemy.Count("DamageBeczka", view) >= shot; }, kLong)) << "shot " << shot;
    const Heard& heard = *enemy.All("DamageBeczka", view).back();
    EXPECT_EQ(heard.sender, game().LocalActor());
    EXPECT_EQ(Text(heard.args[0]), game().UserId());
    ASSERT_TRUE(Until([&] { return !barrel || barrel->Health < full; }, kLong));
  }
  // The message is built only when the check fails, and it fails only while the barrel exists, so
  // reading its health here is in order.
  ASSERT_TRUE(!barrel || barrel->detonated) << "40 shots left it at " << barrel->Health;
  ASSERT_TRUE(Until([&] { return enemy.Count("Destroy", view) > 0; }, kLong)) << "the barrel never went off";
  EXPECT_EQ(enemy.All("Destroy", view).front()->sender, game().LocalActor());
  ASSERT_TRUE(Until([&] { return !barrel; }, kLong)) << "the barrel stayed after going off";
  // Exactly one barrel fewer: the blast took none of the others with it.
  EXPECT_EQ(Barrels().size(), barrels.size() - 1);
  Mark(game(), {enemy.client, mate.client});

  for (const Other* hurt : {&enemy, &mate}) {
    const std::vector<const Heard*> hits = enemy.All("GotHitByPlayer", hurt->view);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front()->sender, game().LocalActor());
    EXPECT_EQ(std::get<std::int32_t>(hits.front()->args[1]), blast);
    // The suffix after the user id lets the kill count for the shooter and still be told from one
    // made with a weapon.
    EXPECT_EQ(Text(hits.front()->args[2]), game().UserId() + "{*}beczka") << "a barrel kill of the shooter";
  }
}

// A shooter who is not the master sends its shot to the master, who checks it and then sends the
// damage call to the room. The test tries the ways around this first, then one honest shot and one
// that is too large.
TEST_F(OnlineExplosives, AnotherPlayersShotAtABarrelIsBookedByTheMasterAndForgedBarrelCallsChangeNothing) {
  StartMatch("btnModeTeamDeathmatch");
  WaitReady();
  ASSERT_TRUE(game().IsMasterClient());
  Other& shooter = Join("beta", LocalAvatar()->curTeam == 1 ? 2 : 1);
  const engine::Ref<ExplodingObject> barrel(Barrels().front());
  const std::int32_t view = std::stoi(barrel->viewName);
  const float full = barrel->MaxHealth;
  services::rooms::RoomClient& b = *shooter.client;
  const std::int32_t host = game().LocalActor();

  // The barrel's own calls are the master's; a shot is believed once the shooter's weapon is
  // known and only under the shooter's own name.
  ASSERT_TRUE(b.Rpc(view, "DamageBeczka", RpcTarget::AllBuffered, {std::string("beta"), 1000.0f}));
  ASSERT_TRUE(b.Rpc(view, "Detonate", RpcTarget::AllBuffered, {}));
  ASSERT_TRUE(b.Rpc(view, "Destroy", RpcTarget::AllBuffered, {}));
  const std::string shot(RemotePlayerViews::BARREL_SHOT);
  ASSERT_TRUE(b.Rpc(view, shot, RpcTarget::Player, {std::string("beta"), 40.0f}, host));
  // The first shot must be handled before the weapon is announced; otherwise it would arrive with
  // a known weapon and be booked.
  Mark(b, {&game()});
  ASSERT_TRUE(b.Rpc(shooter.view, "SwitchWeapon", RpcTarget::Others, {std::string("ak47"), 0.1f}));
  ASSERT_TRUE(Until([&] { return Replica(shooter).currentWeapon == "ak47"; }, kLong));
  // The weapon is known from here on, so these two fail for other reasons: a name that is not the
  // sender's, and a negative damage that would repair the barrel.
  ASSERT_TRUE(b.Rpc(view, shot, RpcTarget::Player, {game().UserId(), 40.0f}, host));
  ASSERT_TRUE(b.Rpc(view, shot, RpcTarget::Player, {std::string("beta"), -40.0f}, host));
  Mark(b, {&game()});
  ASSERT_TRUE(barrel);
  EXPECT_FALSE(barrel->detonated);
  EXPECT_FLOAT_EQ(barrel->Health, full);
  // A call to all reaches its sender too, so the shooter's own forged call is in its list; a
  // second entry would be a booking by the master.
  EXPECT_EQ(shooter.Count("DamageBeczka", view), 1u) << "only the forged one";

  ASSERT_TRUE(b.Rpc(view, shot, RpcTarget::Player, {std::string("beta"), 40.0f}, host));
  ASSERT_TRUE(Until([&] { return shooter.Count("DamageBeczka", view) == 2; }, kLong)) << "the shot was not booked";
  const Heard& booked = *shooter.All("DamageBeczka", view).back();
  EXPECT_EQ(booked.sender, host);
  EXPECT_EQ(Text(booked.args[0]), "beta");
  EXPECT_FLOAT_EQ(std::get<float>(booked.args[1]), 40.0f);
  ASSERT_TRUE(Until([&] { return barrel->Health < full; }, kLong));
  // The call carries the full 40, but the barrel loses half of it, 20.
  EXPECT_FLOAT_EQ(barrel->Health, full - 20.0f);

  // An outsized shot is cut to what the weapon can do at most.
  ASSERT_TRUE(b.Rpc(view, shot, RpcTarget::Player, {std::string("beta"), 1e5f}, host));
  ASSERT_TRUE(Until([&] { return shooter.Count("DamageBeczka", view) == 3; }, kLong));
  // The limit is worked out from the catalogue's ak47, not from what the shooter claims. If the
  // inventory cannot be read, the list is empty, no weapon is found and the check below stops the
  // test.
  const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
  const WeaponInfo* ak = WeaponRules::FindCatalogueWeapon("ak47", catalogue);
  ASSERT_NE(ak, nullptr);
  EXPECT_FLOAT_EQ(std::get<float>(shooter.All("DamageBeczka", view).back()->args[1]),
                  static_cast<float>(WeaponRules::MaxPlayerHitDamage(*ak)));
}

TEST_F(OnlineExplosives, ALateJoinerFindsTheBarrelsTheMasterBlewUpByTheirPlacesAndNoneAnotherPlayerForged) {
  Level(10);
  services::rooms::RoomClient& host = Peer("host");
  auto options = MatchOptions::GetRoomOptions("Motel_1", MultiplayerGameMode::TEAM_DEATHMATCH);
  // C2 is the level that searches filter by; setting it to the player's 10 lets the game find this
  // room instead of making its own.
  services::rooms::SetProperty(options.properties, "C2", std::int32_t{10});
  ASSERT_TRUE(host.CreateRoom("", options));
  ASSERT_TRUE(Until([&] { return host.InRoom(); }));
  services::rooms::RoomClient& cheat = Peer("cheat");
  ASSERT_TRUE(cheat.JoinRoom(host.Room()->name));
  ASSERT_TRUE(Until([&] { return cheat.InRoom(); }));
  // Motel_1's barrels stand at x -27, -8, 12 and 14: the first is view 100, the second 101.
  constexpr std::int32_t kFirst = RemotePlayerViews::FIRST_BARREL_VIEW;
  // Buffered calls stay with the room and are handed to whoever joins later. They are sent before
  // the game starts, so it knows of the explosion from them alone.
  ASSERT_TRUE(host.Rpc(kFirst, "DamageBeczka", RpcTarget::AllBuffered, {std::string("host"), 1000.0f}));
  ASSERT_TRUE(host.Rpc(kFirst, "Destroy", RpcTarget::AllBuffered, {}));
  ASSERT_TRUE(cheat.Rpc(kFirst + 1, "DamageBeczka", RpcTarget::AllBuffered, {std::string("cheat"), 1000.0f}));
  ASSERT_TRUE(cheat.Rpc(kFirst + 1, "Destroy", RpcTarget::AllBuffered, {}));

  StartOnline();
  OpenLobby();
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnModeTeamDeathmatch"));
  ASSERT_TRUE(ui.Click(std::string(kLobby) + "btnPlay"));
  ASSERT_TRUE(Until([&] { return LocalAvatar() != nullptr; }, kLong)) << "the match did not start its player";
  // The rest proves something only if the game joined the host's room and is not its master; as
  // master it would have met the barrels as its own.
  ASSERT_EQ(game().Room()->name, host.Room()->name);
  ASSERT_FALSE(game().IsMasterClient());
  Mark(host, {&game()});
  Mark(cheat, {&game()});

  std::vector<std::pair<float, std::string>> standing;
  for (const ExplodingObject* barrel : Barrels()) {
    standing.emplace_back(barrel->transform().position().x, barrel->viewName);
    EXPECT_FALSE(barrel->detonated) << barrel->viewName;
    EXPECT_FLOAT_EQ(barrel->Health, barrel->MaxHealth) << barrel->viewName;
  }
  // Objects are found in no promised order, so they are sorted by x before comparing.
  std::sort(standing.begin(), standing.end());
  // The barrel at -27 is gone, and the others keep their numbers instead of moving up by one. The
  // one at -8, view 101, still stands because the calls on it did not come from the master.
  EXPECT_EQ(standing, (std::vector<std::pair<float, std::string>>{{-8.0f, "101"}, {12.0f, "102"}, {14.0f, "103"}}));
}

}  // namespace
}  // namespace online_test
