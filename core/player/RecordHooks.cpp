/*
 * Keeps one process-wide set of callbacks and supplies the behaviour for empty ones. Each wrapper
 * works on the copy from Get, so a hook runs unlocked and may itself call Set or Get.
 */
#include "core/player/RecordHooks.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& HooksMutex() {
  static std::mutex mutex;
  return mutex;
}

RecordHooks::Hooks& Stored() {
  static RecordHooks::Hooks hooks;
  return hooks;
}

}  // namespace

// Replaces the whole set: a hook left empty in the argument is empty afterwards, even if it was
// filled before.
void RecordHooks::Set(Hooks hooks) {
  std::lock_guard lock(HooksMutex());
  Stored() = std::move(hooks);
}

RecordHooks::Hooks RecordHooks::Get() {
  std::lock_guard lock(HooksMutex());
  return Stored();
}

void RecordHooks::HandleBackendError() {
  const auto hook = Get().handleBackendError;
  if (hook) {
    hook();
  } else {
    engine::Log::Error("The title data cannot be used and no backend error handler is set");
  }
}

void RecordHooks::PushChangedKeys() {
  if (const auto hook = Get().pushChangedKeys) hook();
}

bool RecordHooks::IsMainMenu() {
  if (const auto hook = Get().isMainMenu) return hook();
  return engine::SceneManager::GetActiveSceneName() == "MainMenu";
}

void RecordHooks::SetMatchmakingLevel(int level) {
  if (const auto hook = Get().setMatchmakingLevel) hook(level);
}
