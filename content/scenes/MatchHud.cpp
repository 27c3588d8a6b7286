#include "content/scenes/MatchHud.h"

#include "content/scenes/UiKit.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "multiplayer/flags/FlagRoomLink.h"
#include "multiplayer/hud/MatchHudHooks.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "multiplayer/hud/SpectateCameraRig.h"
#include "multiplayer/hud/UISpectator.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace {

engine::Routine HideAfter(engine::Ref<ui::UILabel> label, std::string shown, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // A newer message keeps its own time.
  if (ui::UILabel* l = label.Get(); l && l->text() == shown) l->gameObject().SetActive(false);
}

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
  rig.SetActive(false);
}

void BuildCentreMessage(engine::GameObject& hud) {
  ui::UILabel& popup = UiKit::Label(hud, "lblMatchMessage");
  popup.gameObject().SetActive(false);
  const engine::Ref<ui::UILabel> label(&popup);
  MatchHudHooks::Get().setPopupLabel = [label](const std::string& text, float seconds) {
    ui::UILabel* l = label.Get();
    if (!l) return;
    l->SetText(text);
    l->gameObject().SetActive(true);
    l->StartCoroutine(HideAfter(label, text, seconds));
  };
}

}  // namespace

void BuildMatchHud(engine::GameObject& hud, engine::GameObject& managers) {
  managers.AddComponent<FlagRoomLink>();
  BuildFeed(hud);
  BuildSpectator(hud);
  BuildCentreMessage(hud);
}
