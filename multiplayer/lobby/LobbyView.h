/*
 * Lobby screens, and the join method that tells room-event handlers how to react.
 */
#pragma once

enum class LobbyView { Matchmaking = 0, Custom = 1 };
enum class CustomLobbyView { Games = 0, Find = 1, Create = 2, Created = 3 };
enum class MatchmakingMethod { Auto = 0, Find = 1, CreateCustom = 2, JoinCustom = 3 };
