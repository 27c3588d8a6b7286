/*
 * Registers the templates for the combat HUD and the object pools. Each template is a function
 * that receives an empty root object and fills it with components and child widgets. Templates
 * refer to one another by name: HUDManager names the floating text, health bar, icon and label
 * templates, and UIDamage names the two indicator templates. A renamed template must be changed in
 * both places, since the compiler cannot notice a mismatch.
 */
#include "content/templates/CombatTemplates.h"

#include "core/SpawnPoolWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/pool/SpawnPool.h"
#include "player/hud/HUDManager.h"
#include "player/hud/UIDamage.h"
#include "player/hud/UIPlayerHUD.h"
#include "ui/TweenColor.h"
#include "ui/TweenScale.h"
#include "ui/FaceCamera.h"
#include "ui/HUDText.h"
#include "ui/UIFollowTarget.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UISprite.h"

#include <string>

namespace {

// Adds the sprite on a child object of its own, so one root can hold several. Callers keep the
// address of the returned sprite, which is valid only as long as that child exists.
ui::UISprite& Sprite(engine::GameObject& parent, const std::string& name, const std::string& sprite) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  auto& s = object.AddComponent<ui::UISprite>();
  s.SetSpriteName(sprite);
  return s;
}

// Shared by the damage and spawn indicators, which differ only in the arrow's sprite name.
void Indicator(engine::GameObject& root, const std::string& arrowSprite) {
  auto& indicator = root.AddComponent<UIDamageIndicator>();
  indicator.sprite = &Sprite(root, "arrow", arrowSprite);
}

}  // namespace

void RegisterCombatHudTemplates() {
  engine::Resources::RegisterTemplate("HUDFloatingText", [](engine::GameObject& root) {
    auto& text = root.AddComponent<ui::HUDText>();
    text.fontSize = 30;
    // Ties the text's life to the object it follows, so no text is left behind when that object
    // goes.
    root.AddComponent<ui::UIFollowTarget>().destroyWithTarget = true;
  });
  engine::Resources::RegisterTemplate("HUDHealthBar", [](engine::GameObject& root) {
    auto& bar = root.AddComponent<ui::UIProgressBar>();
    bar.backgroundWidget = &Sprite(root, "background", "bar_bg");
    bar.foregroundWidget = &Sprite(root, "foreground", "bar_hp");
    // The bar starts full, so it reads correctly before the first health update.
    bar.SetValue(1.0f);
    root.AddComponent<ui::UIFollowTarget>().destroyWithTarget = true;
  });
  engine::Resources::RegisterTemplate("HUDCollectableIcon", [](engine::GameObject& root) {
    Sprite(root, "icon", "collectable");
    root.AddComponent<ui::UIFollowTarget>().destroyWithTarget = true;
  });
  engine::Resources::RegisterTemplate("HUDPlayerLabel", [](engine::GameObject& root) {
    engine::GameObject& name = engine::GameObject::Create("lblName", &root.transform());
    name.AddComponent<ui::UILabel>();
    // The networked player takes its first three sprites as the bar, the bar's background and the flag.
    Sprite(root, "sprHealth", "bar_hp");
    Sprite(root, "sprHealthBg", "bar_bg");
    // Has to be created third, even though its sprite name is filled in elsewhere. Adding or
    // moving a sprite above it would shift which one is taken as bar, background or flag.
    Sprite(root, "sprCountry", "");
    root.AddComponent<ui::UIFollowTarget>().destroyWithTarget = true;
  });
  // One entry of the team-mate HUD.
  engine::Resources::RegisterTemplate("PlayerHUDEntry", [](engine::GameObject& root) {
    auto& entry = root.AddComponent<UIPlayerHUD>();
    entry.playerIcon = &Sprite(root, "playerIcon", "");
    entry.sprHealth = &Sprite(root, "sprHealth", "bar_hp");
    entry.sprArmor = &Sprite(root, "sprArmor", "bar_armor");
    // Creates a child with a label and returns its address. It captures root by reference, which
    // is fine because it is used only while this template runs.
    auto label = [&root](const char* name) {
      return &engine::GameObject::Create(name, &root.transform()).AddComponent<ui::UILabel>();
    };
    entry.lblHealth = label("lblHealth");
    entry.lblPlayerName = label("lblPlayerName");
    entry.lblCash = label("lblCash");
    // The scale tween sits on the cash label's own object, so it resizes that text alone, while
    // the colour tween below belongs to the whole entry.
    entry.cashTween = &entry.lblCash->gameObject().AddComponent<ui::TweenScale>();
    entry.color = &root.AddComponent<ui::TweenColor>();
    // Disabled at first so that a new entry does not start with a colour change.
    entry.color->SetEnabled(false);
  });
  engine::Resources::RegisterTemplate("DamageIndicator",
                                      [](engine::GameObject& root) { Indicator(root, "damage_indicator"); });
  engine::Resources::RegisterTemplate("SpawnIndicator",
                                      [](engine::GameObject& root) { Indicator(root, "spawn_indicator"); });

  // The HUD's text manager with its own widget and the headshot widget.
  engine::Resources::RegisterTemplate("HUDManager", [](engine::GameObject& root) {
    auto& manager = root.AddComponent<HUDManager>();
    // The two texts are separate widgets on separate children, so headshot messages do not mix
    // with the ordinary ones.
    manager.text = &engine::GameObject::Create("text", &root.transform()).AddComponent<ui::HUDText>();
    manager.headshot = &engine::GameObject::Create("headshot", &root.transform()).AddComponent<ui::HUDText>();
    // These four strings must equal the template names registered above.
    manager.PlayerLabel = "HUDPlayerLabel";
    manager.CollectableIcon = "HUDCollectableIcon";
    manager.HealthBar = "HUDHealthBar";
    manager.FloatingTextTemplate = "HUDFloatingText";
  });
  // The direction indicators with the red flash over the screen.
  engine::Resources::RegisterTemplate("UIDamage", [](engine::GameObject& root) {
    auto& flash = Sprite(root, "screenFlash", "damage_flash");
    // Fully transparent at the start; otherwise the flash would cover the screen before any damage
    // is taken.
    flash.SetAlpha(0.0f);
    auto& damage = root.AddComponent<UIDamage>();
    damage.screenFlash = &flash;
    // Both names refer to templates that carry a UIDamageIndicator, with the arrow as its sprite.
    damage.damageIndicator = "DamageIndicator";
    damage.spawnIndicator = "SpawnIndicator";
    damage.damageFadeSpeed = 0.4f;
  });

  engine::Resources::RegisterTemplate("Pools", [](engine::GameObject& root) {
    // The pool names come from SpawnPoolWrapper's constants, so code that looks a pool up through
    // them finds the same one.
    auto& particles = root.AddComponent<engine::SpawnPool>(std::string(SpawnPoolWrapper::PARTICLES));
    // Each effect gets a prefab pool of its own with the same settings. The names must match
    // registered prefabs.
    for (const char* effect : {"fleshImpact", "BloodExplosion", "ExplosionSmall"})
      particles.AddPrefabPool({effect, 2, true, 8, true});
    // No prefab is listed for this pool here, unlike for the particles.
    root.AddComponent<engine::SpawnPool>(std::string(SpawnPoolWrapper::PICKUPS));
  });
}
