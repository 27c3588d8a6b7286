#pragma once

// The score record lives with the local player, which keeps the fight's score table.
#include "player/PlayerScoreItem.h"
