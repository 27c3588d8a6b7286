/*
 * Looks up the hook table as a service of the running engine on each call.
 */
#include "frontend/MenuServices.h"

#include "engine/Engine.h"

MenuServices& MenuServices::Current() { return engine::Engine::Current().Service<MenuServices>(); }
