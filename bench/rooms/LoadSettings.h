#pragma once

// One load configuration of the room bench: the rooms and their bots, how long they play, how
// the bots are spread over processes and threads, and the cores the server is given.
struct LoadSettings {
  int rooms = 100;
  int botsPerRoom = 8;
  int durationSeconds = 15;
  // Processes of bots, each carrying a share of the rooms on threads of its own.
  int botProcesses = 4;
  int botThreadsPerProcess = 4;
  // The server is pinned to the first N cores and each bot process to its own slice of the
  // rest; 0 pins nothing.
  int serverCores = 0;
  double streamHz = 20;
  double callHz = 10;

  int Bots() const { return rooms * botsPerRoom; }
};
