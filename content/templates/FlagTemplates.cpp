/*
 * Registers the builders of two flag objects. Both run through Flag, which puts a TeamFlag and a
 * cloth on the root and, for a touchable flag, a trigger sphere. The base builder also makes a
 * dropped flag as its own child and links the pair both ways, while the prop is untouchable and
 * half size.
 */
#include "content/templates/FlagTemplates.h"

#include "core/Layers.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "multiplayer/flags/TeamFlag.h"

#include <string>

namespace {

constexpr int kIgnoreRaycastLayer = 2;
// Within this reach of the pole a player touches the flag.
constexpr float kTouchRadius = 1.2f;

TeamFlag& Flag(engine::GameObject& root, bool touchable) {
  root.SetLayer(touchable ? Layers::TOUCH_TRIGGER_LAYER : kIgnoreRaycastLayer);
  TeamFlag& flag = root.AddComponent<TeamFlag>();
  flag.redMaterial.color = engine::Color(0.85f, 0.1f, 0.1f, 1.0f);
  flag.blueMaterial.color = engine::Color(0.1f, 0.25f, 0.85f, 1.0f);
  engine::GameObject& cloth = engine::GameObject::Create("FlagCloth", &root.transform());
  cloth.SetLayer(kIgnoreRaycastLayer);
  cloth.transform().SetLocalPosition({0.0f, 1.6f, 0.3f});
  flag.flagRenderer = cloth.AddComponent<engine::Renderer>();
  flag.flagRenderer->castShadows = false;
  if (touchable) {
    // Centred 1 above the root with radius 1.2, the sphere spans heights -0.2 to 2.2.
    auto& touch = root.AddComponent<engine::SphereCollider>();
    touch.SetIsTrigger(true);
    touch.SetCenter({0.0f, 1.0f, 0.0f});
    touch.SetRadius(kTouchRadius);
  }
  return flag;
}

}  // namespace

void RegisterFlagTemplates() {
  engine::Resources::RegisterTemplate(std::string(TeamFlag::TEMPLATE), [](engine::GameObject& root) {
    TeamFlag& base = Flag(root, true);
    base.Type = FlagType::PICKUP_DROP_OFF_POINT;
    engine::GameObject& droppedObject = engine::GameObject::Create("DroppedFlag", &root.transform());
    TeamFlag& dropped = Flag(droppedObject, true);
    dropped.Type = FlagType::DROPPED;
    dropped.Parent = base;
    base.dropOffFlag = dropped;
    // Switched off last, once it is built and linked; the base keeps its reference in dropOffFlag,
    // so it can be turned on later.
    droppedObject.SetActive(false);
  });
  engine::Resources::RegisterTemplate(std::string(TeamFlag::PROP_TEMPLATE), [](engine::GameObject& root) {
    TeamFlag& prop = Flag(root, false);
    prop.Type = FlagType::PROP;
    root.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  });
}
