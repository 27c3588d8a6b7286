#pragma once

// The kind of game being played: a solo mission or a multiplayer match. Any value other than
// LOCAL counts as a match wherever the two are told apart.
enum class GameType { LOCAL = 0, NETWORK = 1 };
