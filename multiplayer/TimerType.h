/*
 * Names the kinds of match countdown and fixes their numbers.
 */
#pragma once

enum class TimerType { ROUND = 0, RESPAWN = 1, WARMUP = 2, GET_READY = 3 };
