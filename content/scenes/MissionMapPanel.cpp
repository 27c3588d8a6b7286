/*
 * Builds the mission map and the briefing window as two sibling panels under the menu's UI root. A
 * constant table drives the map: each entry becomes a button whose UIMapElement carries the type
 * and quest to act on. The briefing is a single window with empty labels for the panel component
 * to fill, and its buttons call back into that component. Finally a hook is set so that the
 * mission code can reach the menu's current player without holding the menu itself.
 */
#include "content/scenes/MissionMapPanel.h"

#include "content/scenes/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "frontend/MenuManager.h"
#include "missions/LevelManager.h"
#include "missions/map/MapElementType.h"
#include "missions/MissionMenuHooks.h"
#include "missions/map/UIMap.h"
#include "missions/map/UIMapButtonParticle.h"
#include "missions/map/UIMapElement.h"
#include "missions/map/UIPreBattlePanel.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

#include <string>

namespace {

struct ButtonLayout {
  const char* name;
  const char* caption;
  MapElementType type;
  // Copied to the element whatever the type, so the store's entry carries KILL_AMOUNT too.
  // ButtonType is what tells the store from a real kill mission.
  QuestType quest;
  engine::Vector3 position;
};

// Placed over the map picture: the three mission kinds on the city's districts, the training
// mission by the hospital, the store at the edge.
constexpr ButtonLayout kButtons[] = {
    {"btnMissionKill", "EXTERMINATION", MapElementType::QUEST, QuestType::KILL_AMOUNT, {-320, 140, 0}},
    {"btnMissionSurvive", "SURVIVAL", MapElementType::QUEST, QuestType::SURVIVE_TIME, {260, 180, 0}},
    {"btnMissionCollect", "SUPPLY RUN", MapElementType::QUEST, QuestType::COLLECT, {40, -160, 0}},
    {"btnMissionTutorial", "TRAINING", MapElementType::TUTORIAL, QuestType::TUTORIAL, {-420, -200, 0}},
    {"btnMapStore", "STORE", MapElementType::STORE, QuestType::KILL_AMOUNT, {460, -240, 0}},
};

void MapButton(engine::GameObject& map, const ButtonLayout& layout) {
  engine::GameObject& object = UiKit::Button(map, layout.name, layout.caption);
  object.transform().SetLocalPosition(layout.position);
  ui::TweenScale& tween = object.AddComponent<ui::TweenScale>();
  tween.duration = 0.25f;
  // Disabled so the button does not scale as soon as it is built.
  tween.SetEnabled(false);
  // Each button gets a glow, but only the store also gets the component that enables its effect.
  // An inactive object and playOnAwake set to false both keep the particles from starting early.
  engine::GameObject& glow = UiKit::Empty(object, "glow", false);
  engine::ParticleSystem& particle = glow.AddComponent<engine::ParticleSystem>();
  particle.main().loop = true;
  particle.main().playOnAwake = false;

  UIMapElement& element = object.AddComponent<UIMapElement>();
  element.ButtonType = layout.type;
  element.Quest = layout.quest;
  // Relies on UiKit::Button naming its text child "Label" and putting the UIButton and UISprite on
  // the button object itself. The Find result is used unchecked, so renaming that child breaks
  // this line.
  element.titleLbl = object.transform().Find("Label")->gameObject().GetComponent<ui::UILabel>();
  element.thisBtn = object.GetComponent<ui::UIButton>();
  element.backgroundSprite = object.GetComponent<ui::UISprite>();
  if (layout.type == MapElementType::STORE) {
    UIMapButtonParticle& effect = object.AddComponent<UIMapButtonParticle>();
    effect.AutoEnableEffect = true;
  }
}

// A reward line: an icon and the amount's label, hidden together when there is nothing to pay.
ui::UILabel& RewardLine(engine::GameObject& window, const std::string& name, const std::string& label,
                        const std::string& sprite, float y) {
  engine::GameObject& line = UiKit::Empty(window, name);
  line.transform().SetLocalPosition({220, y, 0});
  ui::UISprite& icon = engine::GameObject::Create("sprIcon", &line.transform()).AddComponent<ui::UISprite>();
  icon.SetSpriteName(sprite);
  icon.SetDimensions(40, 40);
  // Only the label is returned. Its parent is the line holding the icon, so code that has the
  // label can hide both through that parent.
  return UiKit::Label(line, label);
}

void BriefingWindow(engine::GameObject& root) {
  engine::GameObject& window = UiKit::Empty(root, "PreBattlePanel");
  window.AddComponent<ui::UIPanel>();
  ui::TweenAlpha& fade = window.AddComponent<ui::TweenAlpha>();
  fade.from = 0;
  fade.to = 1;
  fade.duration = 0.3f;
  UIPreBattlePanel& panel = window.AddComponent<UIPreBattlePanel>();
  panel.tweenAlpha = fade;
  panel.lblBrief = UiKit::Label(window, "lblBrief", "BRIEFING");
  panel.lblMissionTitle = UiKit::Label(window, "lblMissionTitle");
  panel.lblMissionDesc = UiKit::Label(window, "lblMissionDesc");
  panel.lblDifficulty = UiKit::Label(window, "lblDifficulty");
  ui::UITexture& picture = engine::GameObject::Create("texMissionIcon", &window.transform()).AddComponent<ui::UITexture>();
  picture.SetDimensions(512, 256);
  panel.texMissionIcon = picture;
  panel.lblRewardCash = RewardLine(window, "rewardCash", "lblRewardCash", "cash", -40);
  panel.lblRewardGold = RewardLine(window, "rewardGold", "lblRewardGold", "gold_bar", -90);
  panel.lblRewardXP = RewardLine(window, "rewardXP", "lblRewardXP", "star", -140);

  engine::GameObject& weapon = UiKit::Empty(window, "recommendedWeapon");
  weapon.transform().SetLocalPosition({-220, -100, 0});
  panel.lblWeaponIcon = engine::GameObject::Create("lblWeaponIcon", &weapon.transform()).AddComponent<ui::UISprite>();
  panel.lblWeaponName = UiKit::Label(weapon, "lblWeaponName");

  // Three click handlers share this Ref by copy. Each looks the panel up when clicked and does
  // nothing if it is gone.
  const engine::Ref<UIPreBattlePanel> ref(panel);
  UiKit::Button(weapon, "btnView", "VIEW", [ref] {
    if (UIPreBattlePanel* p = ref.Get()) p->View();
  });
  // The one button stored on the panel, so that the panel can reach it later; view and close only
  // need their handlers.
  panel.fightBtn = UiKit::Button(window, "btnFight", "FIGHT", [ref] {
    if (UIPreBattlePanel* p = ref.Get()) p->Play();
  });
  UiKit::Button(window, "btnClose", "X", [ref] {
    if (UIPreBattlePanel* p = ref.Get()) p->Close();
  });
  // The window stays out of sight until it is opened, while the references handed to the panel
  // above remain valid.
  window.SetActive(false);
}

}  // namespace

void BuildMissionMapPanel(engine::GameObject& root) {
  // Registers the mission pictures by name up front. The scene half of each entry is not needed
  // here.
  for (const auto& [scene, picture] : LevelManager::ICON_NAMES) engine::Resources::RegisterTexture(std::string(picture));

  engine::GameObject& missions = UiKit::Empty(root, "Missions");
  missions.AddComponent<ui::UIPanel>();
  ui::TweenAlpha& fade = missions.AddComponent<ui::TweenAlpha>();
  fade.from = 0;
  fade.to = 1;
  fade.duration = 0.5f;
  UIMap& map = missions.AddComponent<UIMap>();
  map.missionAlpha = fade;
  ui::UITexture& picture = engine::GameObject::Create("texMap", &missions.transform()).AddComponent<ui::UITexture>();
  picture.SetMainTexture(std::string(LevelManager::SPLASH_IMG));
  picture.SetDimensions(1280, 720);
  engine::Resources::RegisterTexture(std::string(LevelManager::SPLASH_IMG));
  // The buttons are created after the map picture, as its siblings, with the positions from the
  // table taken relative to the Missions panel.
  for (const ButtonLayout& layout : kButtons) MapButton(missions, layout);

  BriefingWindow(root);

  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  // Overwrites the hook on each build. The menu is looked up at call time rather than captured, so
  // a menu that has been replaced is not kept, and callers get null when there is none.
  hooks.menuPlayer = [] {
    MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    return menu ? menu->CurrentPlayer : nullptr;
  };
}
