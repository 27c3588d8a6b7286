/*
 * Fetches the running engine's own hook set through its service lookup.
 */
#include "missions/MissionHooks.h"

#include "engine/Engine.h"

MissionHooks& MissionHooks::Current() { return engine::Engine::Current().Service<MissionHooks>(); }
