#pragma once

#include "engine/Component.h"

// A marker component of scene set-up; it has no behaviour.
class UIHighlight : public engine::Component {};
