/*
 * Looks the menu hooks up as a service of the running engine.
 */
#include "missions/MissionMenuHooks.h"

#include "engine/Engine.h"

MissionMenuHooks& MissionMenuHooks::Current() { return engine::Engine::Current().Service<MissionMenuHooks>(); }

bool MissionMenuHooks::Available() { return engine::Engine::HasCurrent(); }
