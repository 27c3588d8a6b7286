/*
 * Hides the cursor once, on the first enable, but renews the lock on each update.
 */
#include "player/input/CursorLockHide.h"

#include "engine/Application.h"

void CursorLockHide::OnEnable() {
  if (hidden_) return;
  engine::Application::SetCursorVisible(false);
  hidden_ = true;
}

void CursorLockHide::Update() { engine::Application::SetCursorLockState(engine::CursorLockMode::Locked); }
