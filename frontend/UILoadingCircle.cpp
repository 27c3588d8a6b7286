#include "frontend/UILoadingCircle.h"

#include "backend/CloudManager.h"
#include "core/Helpers.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "missions/LevelManager.h"
#include "ui/UILabel.h"
#include "ui/UISpriteAnimation.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// From 90 % on a load only waits for its activation, so it reads as done.
float ShownPercent(float progress) {
  const float percent = progress * 100.0f;
  return percent >= 90.0f ? 100.0f : percent;
}

}  // namespace

void UILoadingCircle::Start() {
  SetShown(container, false);
  SetShown(mini, false);
  if (ui::UILabel* label = lblProgress.Get()) label->gameObject().SetActive(false);
}

void UILoadingCircle::LoadMainMenuWithProgress() {
  if (ui::UILabel* label = lblProgress.Get()) label->gameObject().SetActive(true);
  async = engine::SceneManager::LoadSceneAsync("MainMenu");
  if (async) StartCoroutine(ReportProgressCoroutine(async));
  if (CloudManager* cloud = CloudManager::Live()) cloud->IsLoadingScene = true;
}

engine::Routine UILoadingCircle::ReportProgressCoroutine(std::shared_ptr<engine::AsyncOperation> operation) {
  while (operation && !operation->isDone()) {
    if (ui::UILabel* label = lblProgress.Get())
      label->SetText(Helpers::GetFloatAsString(ShownPercent(operation->progress())) + "%");
    co_await engine::NextFrame();
  }
}

void UILoadingCircle::Animate() {
  if (ui::UISpriteAnimation* sprite = (isMini ? sprCricleMini : sprCricle).Get()) {
    sprite->ResetToBeginning();
    sprite->Play();
  }
}

void UILoadingCircle::Show() {
  CancelTimedHide();
  isMini = false;
  IsActive = true;
  SetShown(container, true);
  Animate();
}

void UILoadingCircle::ShowMini() {
  CancelTimedHide();
  isMini = true;
  IsActive = true;
  SetShown(mini, true);
  Animate();
}

void UILoadingCircle::ShowTimed(float timeout) {
  IsActive = true;
  SetShown(container, true);
  Animate();
  CancelTimedHide();
  timedHide_ = StartCoroutine(HideAfter(timeout));
}

void UILoadingCircle::CancelTimedHide() {
  if (timedHide_.IsRunning()) StopCoroutine(timedHide_);
  timedHide_ = {};
}

void UILoadingCircle::Hide() {
  IsActive = false;
  SetShown(container, false);
  SetShown(mini, false);
}

void UILoadingCircle::HideTimed(float delay) {
  CancelTimedHide();
  timedHide_ = StartCoroutine(HideAfter(delay));
}

engine::Routine UILoadingCircle::HideAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Hide();
}

void UILoadingCircle::AutoHide() {
  if (!IsActive || !LevelManager::IsMainMenu()) return;
  if (UILoadingCircle* spinner = engine::FindObjectOfType<UILoadingCircle>()) spinner->Hide();
}

void UILoadingCircle::SetWaitText(const std::string& text) {
  if (ui::UILabel* label = lblWait.Get()) label->SetText(text);
}
