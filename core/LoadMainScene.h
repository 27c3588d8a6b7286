#pragma once

#include "engine/Component.h"

// Marks the first scene; it has no behaviour of its own.
class LoadMainScene : public engine::Component {};
