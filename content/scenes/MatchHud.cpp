/*
 * Builds the networked match's additions to the HUD and hands each component the labels, sprites
 * and objects it works with. The room link goes on the managers object, while the feed and the
 * spectator view become children of the HUD. The spectate camera sits on a parentless object of
 * its own, which the spectator reaches through a stored reference.
 */
#include "content/scenes/MatchHud.h"

#include "content/scenes/UiKit.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "multiplayer/flags/FlagRoomLink.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "multiplayer/hud/SpectateCameraRig.h"
#include "multiplayer/hud/UISpectator.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace {

void BuildFeed(engine::GameObject& hud) {
  engine::GameObject& feed = UiKit::Empty(hud, "Newsfeed");
  NetworkNewsfeed& newsfeed = feed.AddComponent<NetworkNewsfeed>();
  newsfeed.lblMessage = UiKit::Label(feed, "lblMessage");
}

void BuildSpectator(engine::GameObject& hud) {
  engine::GameObject& object = UiKit::Empty(hud, "Spectator");
  UISpectator& spectator = object.AddComponent<UISpectator>();
  engine::GameObject& details = UiKit::Empty(object, "SpectatorDetails", false);
  spectator.container = details;
  spectator.textCountryFlag = engine::GameObject::Create("textCountryFlag", &details.transform()).AddComponent<ui::UISprite>();
  spectator.sprWeapon = engine::GameObject::Create("sprWeapon", &details.transform()).AddComponent<ui::UISprite>();
  spectator.playerName = UiKit::Label(details, "playerName");
  spectator.lblWeapon = UiKit::Label(details, "lblWeapon");
  spectator.lblPlayerLVL = UiKit::Label(details, "lblPlayerLVL");
  spectator.lblHealth = UiKit::Label(details, "lblHealth");

  // The click handler outlives this function, so it captures a Ref by value and asks it for the
  // component at each click. Once the Ref yields null, a click does nothing.
  const engine::Ref<UISpectator> self(&spectator);
  engine::GameObject& respawn = UiKit::Button(object, "btnRespawn", "RESPAWN", [self] {
    if (UISpectator* s = self.Get()) s->RespawnNow();
  });
  spectator.lblPrice = UiKit::Label(respawn, "lblPrice");
  respawn.SetActive(false);
  spectator.btnRespawn = respawn;

  engine::GameObject& rig = engine::GameObject::Create("SpectateCam");
  rig.AddComponent<engine::Camera>();
  spectator.spectateCam = rig.AddComponent<SpectateCameraRig>();
  // Starts inactive, so its camera takes no part in the scene until something activates the rig.
  rig.SetActive(false);
}


}  // namespace

void BuildMatchHud(engine::GameObject& hud, engine::GameObject& managers) {
  managers.AddComponent<FlagRoomLink>();
  BuildFeed(hud);
  BuildSpectator(hud);
}
