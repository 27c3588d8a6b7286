#include "frontend/UILoadingPanel.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "missions/LevelManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UITexture.h"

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
  while (WaitCountdown) {
    if (!message.empty()) SetStatus(message + std::to_string(WaitCnt));
    // The count runs down to 0, where the countdown ends.
    if (WaitCnt > 0) --WaitCnt;
    if (WaitCnt <= 0) {
      WaitCountdown = false;
      if (engine::GameObject* back = btnBack.Get()) back->SetActive(finalState);
      co_return;
    }
    co_await engine::WaitForSeconds(1.0f);
  }
}

void UILoadingPanel::Deactivate() {
  StopWaitCountdown();
  IsActive = false;
  if (engine::GameObject* back = btnBack.Get(); back && back->activeSelf()) back->SetActive(false);
  if (engine::GameObject* c = container.Get()) c->SetActive(false);
}

void UILoadingPanel::SetPicture(const std::string& picture) {
  if (ui::UITexture* texture = texMissionImage.Get()) texture->SetMainTexture(picture);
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

void UILoadingPanel::ExitToMainMenu(const std::string& picture) {
  if (!picture.empty()) SetPicture(picture);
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
