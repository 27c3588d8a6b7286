#include "frontend/UILoadingPanel.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/quests/QuestManager.h"
#include "missions/LevelManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UITexture.h"

#include <stdexcept>

void UILoadingPanel::Awake() { FillMissionHooks(); }

void UILoadingPanel::Activate(bool animate) {
  if (ui::UIProgressBar* bar = prgLoading.Get()) bar->SetValue(0.0f);
  if (ui::UILabel* label = lblPercent.Get()) label->SetText("");
  IsActive = true;
  if (engine::GameObject* c = container.Get()) c->SetActive(true);
  if (animate) {
    if (ui::TweenAlpha* tween = fadeIn.Get()) {
      tween->ResetToBeginning();
      tween->PlayForward();
    }
  }
}

void UILoadingPanel::StopWaitCountdown() {
  WaitCountdown = false;
  WaitCnt = 0;
  if (engine::GameObject* back = btnBack.Get()) back->SetActive(false);
}

void UILoadingPanel::SetBackButton(const std::string& message, bool finalState) {
  StartCoroutine(BackButtonCountdown(message, finalState));
}

engine::Routine UILoadingPanel::BackButtonCountdown(std::string message, bool finalState) {
  // Each tick comes a second after the last, so a count of n runs for n seconds.
  while (WaitCountdown) {
    co_await engine::WaitForSeconds(1.0f);
    if (!WaitCountdown) co_return;
    if (!message.empty()) SetStatus(message + std::to_string(WaitCnt));
    // The count runs down to 0, where the countdown ends.
    if (WaitCnt > 0) --WaitCnt;
    if (WaitCnt <= 0) {
      WaitCountdown = false;
      if (engine::GameObject* back = btnBack.Get()) back->SetActive(finalState);
      co_return;
    }
  }
}

void UILoadingPanel::Deactivate() {
  StopWaitCountdown();
  IsActive = false;
  if (engine::GameObject* back = btnBack.Get(); back && back->activeSelf()) back->SetActive(false);
  if (engine::GameObject* c = container.Get()) c->SetActive(false);
}

void UILoadingPanel::SetPicture(const std::string& picture) {
  // A picture that does not exist leaves the panel without one; SetStatus then falls back.
  if (ui::UITexture* texture = texMissionImage.Get())
    texture->SetMainTexture(engine::Resources::HasTexture(picture) ? picture : std::string());
}

std::optional<std::string_view> UILoadingPanel::ListedScene(std::string_view name) {
  if (name == LevelManager::SCENE_MATCHMAKING_SCENE) return LevelManager::SCENE_MATCHMAKING_SCENE;
  // The level manager's own name goes on, never the text that asked for it.
  return QuestManager::GetMissionScene(name);
}

bool UILoadingPanel::StartLoad(std::string_view scene) {
  const std::optional<std::string_view> listed = ListedScene(scene);
  if (!listed) {
    engine::Log::Error("UILoadingPanel: refused to load \"" + std::string(scene) +
                       "\": it is not a map the level manager lists");
    return false;
  }
  async = engine::SceneManager::LoadSceneAsync(*listed);
  if (!async) return false;
  StartCoroutine(ReportProgressCoroutine(async));
  return true;
}

void UILoadingPanel::ShowForLoad(const std::string& picture) {
  if (engine::GameObject* blocker = collisionBlocker.Get()) blocker->SetActive(true);
  if (ui::UIProgressBar* bar = prgLoading.Get()) bar->gameObject().SetActive(true);
  SetPicture(picture);
  Activate(true);
}

void UILoadingPanel::LoadLevel(const std::string& picture) {
  ShowForLoad(picture);
  if (LevelManager::IsMainMenu()) {
    StartCoroutine(LoadMissionLater());
  } else {
    engine::Time::SetTimeScale(1.0f);
  }
}

engine::Routine UILoadingPanel::LoadMissionLater() {
  co_await engine::WaitForSeconds(1.5f);
  if (!LevelManager::IsMainMenu()) co_return;
  const MenuManager* menu = MenuManager::Instance();
  if (!menu || !menu->CurrentlySelectedQuest) co_return;
  const QuestInfo& quest = *menu->CurrentlySelectedQuest;
  // A map that is no mission scene is refused before the id is stored, so the mission scene
  // never starts on a quest it cannot load.
  if (!QuestManager::GetMissionScene(quest.MapName)) {
    engine::Log::Error("UILoadingPanel: refused to load \"" + quest.MapName + "\" of quest " + quest.QuestID +
                       ": it is not a map the level manager lists");
    co_return;
  }
  SaveManager::SetString(SaveManager::SaveSettings::CURRENT_QUEST_ID, quest.QuestID);
  StartLoad(quest.MapName);
}

void UILoadingPanel::LoadMultiplayerGame(const std::string& picture, const std::string& scene) {
  ShowForLoad(picture);
  const MenuServices& services = MenuServices::Current();
  if (services.isNextGame && services.isNextGame()) {
    engine::Time::SetTimeScale(1.0f);
  } else if (!LevelManager::IsMainMenu()) {
    // The caller's own load follows.
    engine::Time::SetTimeScale(1.0f);
    return;
  }
  StartLoad(scene);
}

void UILoadingPanel::FillMissionHooks() {
  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  hooks.loadingGameType = [] { return LoadingGameType; };
  // The mission asks these in scenes without the menu's loading panel, which is no fault.
  hooks.setLoadingStatus = [](const std::string& status) {
    if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) panel->SetStatus(status);
  };
  // The mission controller loads the menu itself once the panel shows its map.
  hooks.exitToMainMenu = [] {
    UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>();
    const GameManager* game = GameManager::Instance();
    if (panel) panel->ShowExitPicture(game ? game->ExitPicture : std::string());
  };
  hooks.loadMission = [](const std::string& mapScene, const std::string& picture,
                                               const std::string& status) {
    UILoadingPanel* panel = UILoadingPanel::Instance();
    if (!panel) throw std::runtime_error("there is no loading screen in this scene");
    LoadingGameType = GameType::LOCAL;
    LoadImage = mapScene;
    panel->LoadLevel(picture);
    panel->SetStatus(status);
  };
}

void UILoadingPanel::SetStatus(const std::string& text) {
  Activate(false);
  if (ui::UITexture* texture = texMissionImage.Get(); texture && texture->mainTexture().empty()) {
    engine::Log::Warning("Loading texture null, setting default or currently saved");
    SetPicture(std::string(LevelManager::GetIconName(LoadImage.empty() ? std::string_view("Hangars_1") : std::string_view(LoadImage)).value_or("")));
  }
  if (ui::UILabel* label = lblStatus.Get()) {
    label->SetColor(SaveManager::Colors::COLOR_WHITE);
    label->SetText(text);
  }
}

void UILoadingPanel::SetStatus(const std::string& text, const engine::Color& color) {
  SetStatus(text);
  if (ui::UILabel* label = lblStatus.Get()) label->SetColor(color);
}

void UILoadingPanel::SetProgress(float percent) {
  if (ui::UIProgressBar* bar = prgLoading.Get()) bar->SetValue(percent * 0.5f / 100.0f);
  if (ui::UILabel* label = lblPercent.Get()) label->SetText(Helpers::GetFloatAsString(percent) + "%");
}

void UILoadingPanel::ShowExitPicture(const std::string& picture) {
  if (!picture.empty()) SetPicture(picture);
}

void UILoadingPanel::ExitToMainMenu(const std::string& picture) {
  ShowExitPicture(picture);
  StartCoroutine(LoadMainMenuLater());
}

engine::Routine UILoadingPanel::LoadMainMenuLater() {
  co_await engine::WaitForSeconds(1.0f);
  Helpers::DebugLogWarning("LoadMainMenu");
  async = engine::SceneManager::LoadSceneAsync("MainMenu");
  co_await ReportProgressCoroutine(async);
}

engine::Routine UILoadingPanel::ReportProgressCoroutine(std::shared_ptr<engine::AsyncOperation> operation) {
  if (!operation) co_return;
  co_await engine::NextFrame();
  while (true) {
    float percent = operation->progress() * 100.0f;
    if (percent >= 90.0f) {
      percent = 100.0f;
      if (LevelManager::IsMainMenu()) Deactivate();
    }
    if (ui::UIProgressBar* bar = prgLoading.Get()) bar->SetValue(percent / 100.0f);
    if (ui::UILabel* label = lblPercent.Get()) label->SetText(Helpers::GetFloatAsString(percent) + "%");
    if (operation->isDone()) break;
    co_await engine::NextFrame();
  }
}
