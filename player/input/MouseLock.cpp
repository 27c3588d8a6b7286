/*
 * Hides the cursor again on each update, so one shown elsewhere does not linger.
 */
#include "player/input/MouseLock.h"

#include "engine/Application.h"

void MouseLock::Update() { engine::Application::SetCursorVisible(false); }
