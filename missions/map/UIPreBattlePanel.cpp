/*
 * Fills the briefing window from a quest and starts that quest's map. SetMissionWindow copies the
 * quest, resolves its map to a picture and picks a recommended weapon; Play and View later work
 * from what it stored. Play resolves the map name a second time, to a scene name, and passes it
 * with the picture to the menu's loading hook. The fight button is hidden for two different
 * reasons, a refused map or a press, and hiddenForMap_ tells them apart.
 */
#include "missions/map/UIPreBattlePanel.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "missions/LevelManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/quests/QuestManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

#include <stdexcept>

namespace {

// Switched off and on around a change, so that its appearance effects play again.
void Refresh(ui::UILabel* label, const std::string& text) {
  if (!label) return;
  label->gameObject().SetActive(false);
  label->SetText(text);
  label->gameObject().SetActive(true);
}

// Gives the object above a widget, so that a whole row can be switched rather than the widget
// alone; null when there is no widget or no parent.
engine::GameObject* ParentObject(const engine::Component* component) {
  if (!component) return nullptr;
  engine::Transform* up = component->transform().parent();
  return up ? &up->gameObject() : nullptr;
}

// An empty hook means there is no tutorial to wait for, so it counts as finished.
bool TutorialUnfinished(const MissionMenuHooks& hooks) { return hooks.tutorialFinished && !hooks.tutorialFinished(); }

}  // namespace

const engine::MessageTable* UIPreBattlePanel::Messages() const {
  static const auto table = engine::MessageTable::Of<UIPreBattlePanel>({
      {"Play", &UIPreBattlePanel::Play},
      {"View", &UIPreBattlePanel::View},
      {"Close", &UIPreBattlePanel::Close},
  });
  return &table;
}

void UIPreBattlePanel::OnEnable() {
  if (!tweenAlpha) tweenAlpha = GetComponent<ui::TweenAlpha>();
  if (ui::TweenAlpha* tween = tweenAlpha.Get()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  // Opening the window offers the button again after an earlier press hid it, and the flag starts
  // afresh with it.
  if (engine::GameObject* button = fightBtn.Get()) button->SetActive(true);
  hiddenForMap_ = false;
}

void UIPreBattlePanel::LateUpdate() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Close();
}

void UIPreBattlePanel::SetMissionWindow(const QuestInfo& quest) {
  // Stored as a copy, because Play reads it long after the caller's quest reference may have gone.
  questInfo = quest;
  MissionMenuHooks& hooks = MissionMenuHooks::Current();

  Refresh(lblMissionTitle.Get(), LocMan::Get("UI_SOLO_MISSIONS") + quest.Title);
  Refresh(lblMissionDesc.Get(), quest.Description);
  Refresh(lblDifficulty.Get(), std::string(DifficultyName(quest.Difficulty)));
  if (ui::UILabel* difficulty = lblDifficulty.Get())
    difficulty->SetColor(hooks.difficultyColor ? hooks.difficultyColor(quest) : engine::Color::White());

  const auto picture = LevelManager::GetIconName(quest.MapName);
  iconName = picture ? std::string(*picture) : std::string();
  if (ui::UITexture* texture = texMissionIcon.Get()) texture->SetMainTexture(iconName);
  engine::GameObject* button = fightBtn.Get();
  if (!picture) {
    engine::Log::Error("UIPreBattlePanel: the map \"" + quest.MapName + "\" of quest " + quest.QuestID +
                       " is not a mission scene; the quest cannot be played");
    // The flag is set only if this call really hid the button. If a press had already hidden it,
    // the flag stays false, and a later playable quest does not bring the button back. For
    // example, a refused quest followed by a good one hides and then shows it, while a press
    // followed by a good quest leaves it hidden.
    if (button && button->activeSelf()) {
      button->SetActive(false);
      hiddenForMap_ = true;
    }
  } else if (hiddenForMap_) {
    // Only the refused quest took the button away; a press still hides it until the window
    // opens again.
    if (button) button->SetActive(true);
    hiddenForMap_ = false;
  }

  const Reward& reward = quest.GetReward();
  ShowReward(lblRewardCash.Get(), reward.Cash);
  ShowReward(lblRewardGold.Get(), reward.Gold);
  ShowReward(lblRewardXP.Get(), reward.XP);

  const std::shared_ptr<UserInfo> player = hooks.menuPlayer ? hooks.menuPlayer() : nullptr;
  if (player) {
    const std::optional<ItemList> inventory = player->Inventory.AsList();
    // A missing inventory is treated as an empty list, so a recommendation is still asked for.
    const ItemManager::RecommendedWeapon found = ItemManager::GetRecommendedWeapon(inventory.value_or(ItemList{}));
    if (found.Ok) {
      recWeapon = found.Weapon;
    } else {
      engine::Log::Warning("UIPreBattlePanel: no recommended weapon: " + found.Error);
    }
  }
  ui::UISprite* icon = lblWeaponIcon.Get();
  if (engine::GameObject* iconParent = ParentObject(icon)) iconParent->SetActive(recWeapon != nullptr);
  if (recWeapon) {
    if (icon) {
      icon->SetSpriteName(recWeapon->Icon);
      // The icon is drawn at twice the weapon's sprite size, so a 60 by 30 sprite takes 120 by 60.
      icon->SetDimensions(recWeapon->SpriteSizeX * 2, recWeapon->SpriteSizeY * 2);
    }
    if (ui::UILabel* name = lblWeaponName.Get()) name->SetText(recWeapon->Name);
  }
}

void UIPreBattlePanel::ShowReward(ui::UILabel* label, int amount) {
  if (!label) return;
  engine::GameObject* line = ParentObject(label);
  // A reward of zero or less hides the whole row, and its text is then left untouched.
  if (line) line->SetActive(amount > 0);
  if (amount > 0) label->SetText(Helpers::GetStringWithCommas(amount));
}

// Throws when no quest is set, when the map has no mission scene or when the loading hook is
// empty. The checks come before the hook is called, so nothing has begun to load when one fails;
// Play catches and logs the error.
void UIPreBattlePanel::StartLoading() {
  Helpers::DebugLog("ICON NAME IS: " + iconName);
  if (!questInfo) throw std::runtime_error("no quest is selected");
  const std::optional<std::string_view> scene = QuestManager::GetMissionScene(questInfo->MapName);
  if (!scene) throw std::runtime_error("the map \"" + questInfo->MapName + "\" is not a mission scene");
  const auto& load = MissionMenuHooks::Current().loadMission;
  if (!load) throw std::runtime_error("there is no loading screen");
  // The scene handed on is the level manager's own name, never the stored text.
  load(std::string(*scene), iconName, LocMan::Get("MSG_LOADING"));
}

void UIPreBattlePanel::Play() {
  SoundManagerWrapper::PlayClickSound();
  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  // The tutorial hears of the press before loading is tried, so it is told even if loading then
  // fails.
  if (TutorialUnfinished(hooks) && hooks.tutorialAction) hooks.tutorialAction(MissionMenuHooks::IN_MENU_FIGHT);
  try {
    StartLoading();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("UIPreBattlePanel: error: ") + e.what());
  }
  engine::GameObject* button = fightBtn.Get();
  if (button && button->activeSelf()) {
    button->SetActive(false);
    // This hide comes from a press, so SetMissionWindow must not undo it.
    hiddenForMap_ = false;
  }
}

void UIPreBattlePanel::View() {
  Close();
  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  if (hooks.showHideStore) hooks.showHideStore();
  // The store is toggled first and then scrolled to the weapon; with no recommendation it is left
  // where it is.
  if (recWeapon && hooks.centerStoreOn) hooks.centerStoreOn(recWeapon->ID);
}

// The escape key and View come through here as well, so they also play the click sound.
void UIPreBattlePanel::Close() {
  SoundManagerWrapper::PlayClickSound();
  gameObject().SetActive(false);
}
