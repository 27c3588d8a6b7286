#pragma once

#include <cstdint>

// What a flag object is: the flag standing at a team's base, the one carried on an avatar, or
// one lying where its carrier fell.
enum class FlagType : std::uint8_t { PICKUP_DROP_OFF_POINT = 0, PROP = 1, DROPPED = 3 };

// The flag events of the feed, and the reason a carrier stops carrying.
enum class FlagEvent : std::uint8_t { TAKEN = 0, DROPPED = 1, SCORED = 2, RETURNED = 3 };
