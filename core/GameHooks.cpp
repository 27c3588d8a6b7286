/*
 * Fetches the hooks from the services of whichever engine is current.
 */
#include "core/GameHooks.h"

#include "engine/Engine.h"

GameHooks& GameHooks::Current() { return engine::Engine::Current().Service<GameHooks>(); }
