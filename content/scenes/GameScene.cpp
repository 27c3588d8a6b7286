/*
 * Assembles the game scene in code: managers, camera rig, weapon holder, HUD and network objects,
 * linked by references as they are made. BuildGameScene runs from top to bottom and later parts
 * rely on earlier ones: the HUD builders fill GameManager's fields, and SettingsManager and
 * NetworkManager near the end receive the camera, weapon and HUD components made before them. The
 * player itself is not created here, so the components that serve it start disabled. Windows such
 * as the pause menu start inactive.
 */
#include "content/scenes/Scenes.h"
#include "content/scenes/UiKit.h"
#include "core/Layers.h"
#include "core/settings/PlatformManager.h"
#include "core/settings/SettingsManager.h"
#include "core/text/LocMan.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Scene.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/TouchControls.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "missions/GameManager.h"
#include "missions/mission/GameOnClick.h"
#include "content/scenes/MatchPanels.h"
#include "content/scenes/ResultsWindow.h"
#include "content/scenes/MatchHud.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/NetworkSpawner.h"
#include "player/aim/CameraKick.h"
#include "player/hud/CharacterManager.h"
#include "player/aim/GunSway.h"
#include "core/widgets/CountdownTimer.h"
#include "player/hud/CountUpOnPressedTimer.h"
#include "player/hud/HUDButton.h"
#include "player/hud/UIPlayerHUD.h"
#include "ui/HUDText.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/input/SmoothMouseLook.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponEffects.h"
#include "ui/BleedBehavior.h"
#include "ui/Crosshair.h"
#include "ui/UIBoxCollider.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/ScreenFader.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"

namespace {

// Makes a touchable button: a 120 by 120 sprite, a collider of the same size to catch the touch, a
// caption and the HUDButton, which is returned so the caller can add a slot, labels or a timer.
// Sprite and collider sizes have to change together, or the touch area no longer fits the picture.
HUDButton& HudButton(engine::GameObject& parent, const std::string& name, const std::string& caption) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  object.AddComponent<ui::UISprite>().SetDimensions(120, 120);
  object.AddComponent<ui::UIBoxCollider>().size = {120, 120, 0};
  UiKit::Label(object, "Label", caption);
  return object.AddComponent<HUDButton>();
}

// The on-screen controls of a phone: four direction buttons, a move stick and a look pad.
void BuildTouchControls() {
  // The controls are held by TouchControls and not by the scene, so they can already be there when
  // the scene is built again; the checks keep them from being added twice.
  for (const char* name : {"Left", "Right", "Forward", "Back"})
    if (!engine::TouchControls::HasButton(name)) engine::TouchControls::AddButton(name);
  // Each stick is tied to two named axes, X first. BuildGameScene gives the stick names to
  // PlatformManager, so a rename has to be made in both places.
  if (!engine::TouchControls::HasStick("MoveStick"))
    engine::TouchControls::AddStick("MoveStick", "Joystick Move X", "Joystick Move Y");
  if (!engine::TouchControls::HasStick("LookStick"))
    engine::TouchControls::AddStick("LookStick", "Joystick Look X", "Joystick Look Y");
}

// A fade that waits at its start until the mission controller plays it.
ui::TweenAlpha& Fade(engine::GameObject& object, float from, float to, float duration) {
  ui::TweenAlpha& tween = object.AddComponent<ui::TweenAlpha>();
  tween.from = from;
  tween.to = to;
  tween.duration = duration;
  tween.ignoreTimeScale = true;  // the end of a mission runs in slow motion
  tween.SetEnabled(false);
  return tween;
}

// No callback is passed to the button; the GameOnClick added to it takes that part. The callers
// use GameOnClick's own constants as button names, which keeps the two in step.
void MissionButton(engine::GameObject& parent, const std::string& name, const std::string& caption) {
  UiKit::Button(parent, name, caption).AddComponent<GameOnClick>();
}

// The objective, the end-of-mission banners, the pause menu and the failed popup.
void BuildMissionHud(engine::GameObject& hud, GameManager& game) {
  engine::GameObject& objective = UiKit::Empty(hud, "Objective");
  game.lblObjective = UiKit::Label(objective, "lblObjective");
  engine::GameObject& icon = engine::GameObject::Create("objectiveIcon", &objective.transform());
  game.objectiveIcon = icon.AddComponent<ui::UISprite>();
  // The sprite is handed to `game` before its object is hidden, so GameManager holds it and can
  // show it later.
  icon.SetActive(false);

  engine::GameObject& completed = UiKit::Empty(hud, "MissionCompleted");
  // The banner object stays active and is invisible through alpha 0, the value its fade starts
  // from. Without this it would stand on screen in full until the fade runs. The other two banners
  // are set up the same way.
  completed.AddComponent<ui::UIWidget>().SetAlpha(0.0f);
  game.lblFinishGame = UiKit::Label(completed, "lblFinishGame");
  game.tweenMissionComplete = Fade(completed, 0.0f, 1.0f, 0.5f);
  // Made for solo missions as well. BuildMatchScoreHud finds this object by name to put the team
  // results on it, so the name must stay the same there.
  engine::GameObject& completedTeam = UiKit::Empty(hud, "MissionCompletedTeam");
  completedTeam.AddComponent<ui::UIWidget>().SetAlpha(0.0f);
  game.tweenMissionCompleteTeam = Fade(completedTeam, 0.0f, 1.0f, 0.5f);
  engine::GameObject& failed = UiKit::Empty(hud, "MissionFailed");
  failed.AddComponent<ui::UIWidget>().SetAlpha(0.0f);
  UiKit::Label(failed, "lblFailed", LocMan::Get("UI_MISSION_FAILED"));
  game.tweenMissionFailed = Fade(failed, 0.0f, 1.0f, 0.5f);
  // The HUD fades in at the start; ResetHUDTween turns the same tween into the fade-out.
  game.tweenHUD = Fade(hud, 0.0f, 1.0f, 1.0f);

  engine::GameObject& fader = engine::GameObject::Create("ScreenFader", &hud.transform());
  game.screenFader = fader.AddComponent<ui::ScreenFader>();

  // Built inactive; `game` keeps the reference through which the menu is shown.
  engine::GameObject& menu = UiKit::Empty(hud, "GameMenu", false);
  UiKit::Label(menu, "lblPaused", LocMan::Get("UI_PAUSED"));
  MissionButton(menu, std::string(GameOnClick::BTN_RESUME), LocMan::Get("UI_RESUME"));
  MissionButton(menu, std::string(GameOnClick::BTN_SETTINGS), LocMan::Get("UI_BTN_SETTINGS"));
  MissionButton(menu, std::string(GameOnClick::BTN_EXIT_MENU_FROM_PAUSE), LocMan::Get("UI_BTN_EXIT_TO_MAIN_MENU"));
  game.gameMenu = menu;

  // Separate from the "MissionFailed" banner: that one only fades in with a text, while this popup
  // carries the revive and exit buttons.
  engine::GameObject& dead = UiKit::Empty(hud, "GameFailed", false);
  UiKit::Label(dead, "lblFailedTitle", LocMan::Get("UI_MISSION_FAILED"));
  MissionButton(dead, std::string(GameOnClick::BTN_REVIVE), LocMan::Get("UI_REVIVE"));
  MissionButton(dead, std::string(GameOnClick::BTN_EXIT_MENU_FAILED), LocMan::Get("UI_BTN_EXIT_TO_MAIN_MENU"));
  game.gameFailed = dead;
}

// The match's HUD: the team block with both scores and the round timer, the team result banner
// and the centre message.
void BuildMatchScoreHud(engine::GameObject& hud, GameManager& game) {
  // Inactive at the start, so a solo mission shows no team scores or round timer. Both scores
  // begin at "0".
  engine::GameObject& team = UiKit::Empty(hud, "TeamCnt", false);
  game.teamCnt = team;
  game.ctfRed = UiKit::Label(team, "ctfRed", "0");
  game.ctfBlue = UiKit::Label(team, "ctfBlue", "0");
  game.ctfTimer = UiKit::Label(team, "ctfTimer");
  // Depends on BuildMissionHud having run on the same `hud`. If the banner is not found, the three
  // result labels are not made and GameManager's fields for them stay unset.
  if (engine::Transform* banner = hud.transform().Find("MissionCompletedTeam")) {
    game.teamRedFinal = UiKit::Label(banner->gameObject(), "teamRedFinal");
    game.teamBlueFinal = UiKit::Label(banner->gameObject(), "teamBlueFinal");
    game.teamWin = UiKit::Label(banner->gameObject(), "teamWin");
  }
  ui::UILabel& popup = UiKit::Label(hud, "lblPopup");
  // The centre message is hidden until there is something to say; `game` reaches it through
  // lblPopup.
  popup.gameObject().SetActive(false);
  game.lblPopup = popup;
}

}  // namespace

void BuildGameScene(engine::Scene& /*scene*/) {
  BuildTouchControls();

  engine::GameObject& managers = engine::GameObject::Create("SceneManager");
  // Added first, because the HUD builders and several lines below write into its fields.
  GameManager& game = managers.AddComponent<GameManager>();
  game.Grenade = "Grenade";
  game.Mine = "Mine";
  engine::GameObject::Create("AudioManager");

  // The camera rig the player is placed under.
  // The player goes under "FPS Main"; the camera's own rig beside it follows the body each frame.
  engine::GameObject& rig = engine::GameObject::Create("FPS Main");
  // "FPS Camera" holds the main camera, which in turn holds the weapon camera and the weapons, so
  // whatever moves this object takes the view and the weapons along.
  engine::GameObject& cameraRig = engine::GameObject::Create("FPS Camera", &rig.transform());
  engine::GameObject& mainCam = engine::GameObject::Create("Main Camera", &cameraRig.transform());
  mainCam.SetTag("MainCamera");
  auto& camera = mainCam.AddComponent<engine::Camera>();
  camera.farClipPlane = 300.0f;
  // The camera's own clips: the weapon switch, the reloads, the melee swings, the jump and land.
  auto& cameraClips = mainCam.AddComponent<engine::Animation>();
  // No clip may start by itself when the scene comes up; the camera would otherwise move without
  // an action behind it.
  cameraClips.SetPlayAutomatically(false);
  // Each pair is a clip's name and its length in seconds. WrapMode::Once makes a clip play through
  // and stop: the land clip, for example, is over after 0.35 seconds.
  for (const auto& [name, length] : {std::pair{"CameraSwitch", 0.87f}, std::pair{"CameraReloadMP5", 2.0f},
                                     std::pair{"CameraReloadAK47", 2.0f}, std::pair{"CameraReloadPistol", 1.5f},
                                     std::pair{"CameraReloadSingle", 0.5f}, std::pair{"CameraMeleeSwingLeft", 0.6f},
                                     std::pair{"CameraMeleeSwingRight", 0.6f}, std::pair{"CameraJump", 0.5f},
                                     std::pair{"CameraLand", 0.35f}})
    cameraClips.AddClip({name, length, engine::WrapMode::Once});
  auto& look = mainCam.AddComponent<SmoothMouseLook>();
  // The look, kick, weapons, sway and effects components are all added disabled, as there is no
  // player yet for them to act on. NetworkManager gets the references to them at the end of this
  // function.
  look.SetEnabled(false);
  auto& kick = mainCam.AddComponent<CameraKick>();
  kick.SetEnabled(false);
  mainCam.AddComponent<engine::Light>().intensity = 0.0f;  // the muzzle flash light, off until a shot

  engine::GameObject& weaponCamObj = engine::GameObject::Create("Weapon Camera", &mainCam.transform());
  // A second camera for what is close to the eye. It covers 0.01 to 10 units, where the main
  // camera reaches 300, and its depth sets its place in the drawing order.
  auto& weaponCam = weaponCamObj.AddComponent<engine::Camera>();
  weaponCam.nearClipPlane = 0.01f;
  weaponCam.farClipPlane = 10.0f;
  weaponCam.depth = 1.0f;

  engine::GameObject& weapons = engine::GameObject::Create("Weapons", &mainCam.transform());
  auto& playerWeapons = weapons.AddComponent<PlayerWeapons>();
  playerWeapons.SetEnabled(false);
  // The holder's two sources: the switch sound and the weapons' own sounds.
  weapons.AddComponent<engine::AudioSource>();
  // The two sources have the same type and sit on the same object, so only their order tells them
  // apart: the first is for the switch sound, the second for the weapons. Swapping them or adding
  // one in between would mix the sounds up.
  weapons.AddComponent<engine::AudioSource>();
  auto& sway = weapons.AddComponent<GunSway>();
  sway.SetEnabled(false);
  auto& effects = weapons.AddComponent<WeaponEffects>();
  effects.SetEnabled(false);
  // Empty hands are a weapon like any other, with no magazine, no spare ammunition and no zoom,
  // but with a crosshair. It is the one weapon this function creates.
  engine::GameObject& unarmed = engine::GameObject::Create("!Unarmed", &weapons.transform());
  auto& unarmedWeapon = unarmed.AddComponent<WeaponBehavior>();
  unarmedWeapon.unarmed = true;
  unarmedWeapon.canZoom = false;
  unarmedWeapon.showAimingCrosshair = true;
  unarmedWeapon.bulletsPerClip = unarmedWeapon.bulletsToReload = 0;
  unarmedWeapon.maxAmmo = 0;

  engine::GameObject& lean = engine::GameObject::Create("LeanCollider", &rig.transform());
  lean.SetLayer(Layers::PLAYER_LAYER);
  auto& leanCol = lean.AddComponent<engine::CapsuleCollider>();
  // As a trigger it blocks nothing, and it is switched off as well until it is needed;
  // NetworkManager receives it as leanColDmg.
  leanCol.SetIsTrigger(true);
  leanCol.SetEnabled(false);

  // The HUD.
  engine::GameObject& hud = UiKit::Root();
  hud.SetName("HUD");
  ui::Crosshair& crosshair = engine::GameObject::Create("Crosshair", &hud.transform()).AddComponent<ui::Crosshair>();
  crosshair.MinSpread = 8.0f;
  crosshair.MaxSpread = 40.0f;
  UiKit::Label(hud, "lblWeapon");
  UiKit::Label(hud, "lblAmmo", "0 / 0");
  // Both streak labels start hidden, so no streak of 0 is shown. The scale tween sits on the
  // counter only.
  ui::UILabel& streak = UiKit::Label(hud, "lblKillStreak", "0");
  streak.gameObject().AddComponent<ui::TweenScale>();
  streak.gameObject().SetActive(false);
  UiKit::Label(hud, "lblStreak", "KILL STREAK").gameObject().SetActive(false);
  engine::GameObject::Create("sprWeapon", &hud.transform()).AddComponent<ui::UISprite>();
  engine::GameObject& infinity = engine::GameObject::Create("sprInfinity", &hud.transform());
  infinity.AddComponent<ui::UISprite>().SetSpriteName("infinity");
  // Hidden at first; `game` is given the object below, through which the sign can be shown.
  infinity.SetActive(false);
  game.sprInfinity = infinity;
  engine::GameObject::Create("BarrelSmoke", &hud.transform()).AddComponent<engine::ParticleSystem>();
  engine::GameObject::Create("MuzzleSmoke", &hud.transform()).AddComponent<engine::ParticleSystem>();
  engine::GameObject::Create("ScreenBlood", &hud.transform()).AddComponent<ui::BleedBehavior>();
  HudButton(hud, "btnReload", "RELOAD");
  HudButton(hud, "btnAim", "AIM");
  HudButton(hud, "btnSwitchPrev", "<");
  HudButton(hud, "btnSwitchNext", ">");
  // Kept in a variable because SettingsManager is linked to it further down.
  HUDButton& shoot = HudButton(hud, "btnShoot", "FIRE");
  // The quick bar: two item buttons with their owned count and cooldown, and the melee button.
  for (const auto& [name, slot] : {std::pair{"btnItem1", HUDSlot::ITEM_PRIMARY}, std::pair{"btnItem2", HUDSlot::ITEM_SECONDARY}}) {
    // Each item button has its own slot, count, cooldown sprite and timer, so the two items cool
    // down independently of each other.
    HUDButton& item = HudButton(hud, name, "");
    item.slot = slot;
    engine::GameObject::Create("icon", &item.transform()).AddComponent<ui::UISprite>();
    // These are plain pointers to components on the button itself or on its children, which belong
    // to the same object tree and go away with it.
    item.lblOwned = &UiKit::Label(item.gameObject(), std::string(HUDButton::LBL_OWNED), "x0");
    item.lblTimer = &UiKit::Label(item.gameObject(), "lblTimer", "");
    auto& cooldown = engine::GameObject::Create("sprTimer", &item.transform()).AddComponent<ui::UISprite>();
    // No cooldown is running at the start, so its sprite is hidden.
    cooldown.gameObject().SetActive(false);
    item.sprTimer = &cooldown;
    item.timer = &item.gameObject().AddComponent<CountdownTimer>();
  }
  HUDButton& melee = HudButton(hud, "btnMelee", "");
  // Melee has a slot and an icon but no count, timer or cooldown sprite, so code that reads those
  // pointers cannot expect them on every button with a slot.
  melee.slot = HUDSlot::MELEE_FIRST;
  engine::GameObject::Create("icon", &melee.transform()).AddComponent<ui::UISprite>();
  HUDButton& buyAmmo = HudButton(hud, std::string(HUDButton::BTN_BUY_AMMO), "AMMO");
  engine::GameObject::Create("ammoText", &buyAmmo.transform()).AddComponent<ui::HUDText>();
  HudButton(hud, std::string(HUDButton::BTN_PAUSE), "II");
  HudButton(hud, std::string(HUDButton::BTN_CHAT), "CHAT");
  HUDButton& healBuddy = HudButton(hud, std::string(HUDButton::BTN_HEAL_BUDDY), "HEAL");
  // The only button here with a press timer; like the item timers it sits on the button's own
  // object.
  healBuddy.pressTimer = &healBuddy.gameObject().AddComponent<CountUpOnPressedTimer>();
  engine::GameObject& characters = engine::GameObject::Create("CharacterManager", &hud.transform());
  auto& characterManager = characters.AddComponent<CharacterManager>();
  // If the entry cannot be made, localPlayer is not set here and the rest of the HUD is built all
  // the same.
  if (engine::GameObject* local = engine::Instantiate("PlayerHUDEntry", &characters.transform())) {
    local->SetName("LocalPlayerHUD");
    characterManager.localPlayer = local->GetComponent<UIPlayerHUD>();
  }
  // Makes entries named TeamMateHUD1 to TeamMateHUD3. One that cannot be made is skipped without
  // leaving a gap, so position and name may differ: if the second failed, teamMates[1] would be
  // TeamMateHUD3.
  for (int i = 0; i < 3; ++i)
    if (engine::GameObject* mate = engine::Instantiate("PlayerHUDEntry", &characters.transform())) {
      mate->SetName("TeamMateHUD" + std::to_string(i + 1));
      characterManager.teamMates.push_back(mate->GetComponent<UIPlayerHUD>());
    }
  // Floating texts, the direction indicators and the effect pools of the fight.
  if (engine::GameObject* texts = engine::Instantiate("HUDManager", &hud.transform())) texts->SetName("HUDManager");
  if (engine::GameObject* damage = engine::Instantiate("UIDamage", &hud.transform())) damage->SetName("UIDamage");
  // Unlike the texts and the damage indicators, the pools get no parent, so they stand outside the
  // HUD and are not touched when it fades or is hidden.
  if (engine::GameObject* pools = engine::Instantiate("Pools")) pools->SetName("Pools");
  // The order matters: the next call looks up the "MissionCompletedTeam" banner that this one
  // creates.
  BuildMissionHud(hud, game);
  BuildMatchScoreHud(hud, game);
  // Only the crosshair's object is handed over here, not the HUD root.
  game.spectateHud = crosshair.gameObject();
  // The results of the mission; its complete button leads back to the menu.
  PopupWindow& results = BuildResultsWindow(UiKit::Empty(hud, "PopupManager").AddComponent<PopupManager>());
  // The button arrives ready-made from BuildResultsWindow; adding GameOnClick gives it the same
  // click handler as the buttons of the pause menu.
  results.btnComplete->AddComponent<GameOnClick>();
  BuildMatchHud(hud, managers);
  BuildMatchPanels(hud);

  auto& settings = managers.AddComponent<SettingsManager>();
  // The fire button and the look script were made above, which is why the settings are linked only
  // now.
  settings.shootButon = shoot;
  settings.smoothMouse = look;
  settings.touchControls = true;
  // Chooses the controls, pauses them at a mission's end and hands the touch sticks' events to
  // the local player's input.
  auto& platform = managers.AddComponent<PlatformManager>();
  // These must equal the names that BuildTouchControls registers; another name would have no stick
  // behind it.
  platform.joystickStick = "MoveStick";
  platform.touchPadStick = "LookStick";

  NetworkManager& network = managers.AddComponent<NetworkManager>();
  // The rig is handed over as the player's parent, followed by the view and weapon components, so
  // NetworkManager has them without a search of the scene. A component added above that the player
  // is to use needs a line here too.
  network.ParentMainFPSPlayer = rig;
  network.mainCamera = camera;
  network.weaponCam = weaponCam;
  network.crosshair = crosshair;
  network.mouseLook = look;
  network.camKick = kick;
  network.gunSway = sway;
  network.weapEffects = effects;
  network.playerWeapons = playerWeapons;
  network.unarmedWeaponBeh = unarmedWeapon;
  network.leanColDmg = leanCol;
  // The match's controller side and its zombies, beside the network manager whose view they use.
  managers.AddComponent<MatchController>();
  managers.AddComponent<NetworkSpawner>();
}
