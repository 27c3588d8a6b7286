/*
 * Fetches the hooks from the current engine on each call and tests `unfinished` before calling it,
 * since an empty std::function throws.
 */
#include "player/input/PlayerTutorialHooks.h"

#include "engine/Engine.h"

PlayerTutorialHooks& PlayerTutorialHooks::Current() { return engine::Engine::Current().Service<PlayerTutorialHooks>(); }

bool PlayerTutorialHooks::Unfinished() {
  const PlayerTutorialHooks& hooks = Current();
  return hooks.unfinished && hooks.unfinished();
}
