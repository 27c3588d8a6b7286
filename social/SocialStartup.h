#pragma once

// Connects the social subsystem to the running engine: the backend client's social answers,
// the menus' social, chat, leaderboard and player-card hooks, and the analytics forwarding to
// the backend.
class SocialStartup {
 public:
  SocialStartup() = delete;
  static void Install();
};
