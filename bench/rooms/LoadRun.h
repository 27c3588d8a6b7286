#pragma once

#include <cstdint>

#include "bench/rooms/BotCounts.h"
#include "bench/rooms/LatencyHistogram.h"
#include "bench/rooms/LoadSettings.h"

enum class LoadTarget { Relay, Service };

struct LoadOutcome : BotCounts {
  bool started = false;
  int bots = 0, ready = 0;
  // From a bot's send to its arrival at each member of the room, the sender included.
  LatencyHistogram callLatency, streamLatency;
  double seconds = 0;  // the load and its drain
  double serverCpuSeconds = 0, serverWaitSeconds = 0, botCpuSeconds = 0, busiestBotThreadSeconds = 0;
  double rssBeforeMb = 0, rssLoadedMb = 0;

  double CallsLost(int botsPerRoom) const;
  double StreamsLost(int botsPerRoom) const;
};

// One measured load: forks the bot processes (before any server thread starts, so that each
// forks a process of one thread), starts the bare relay or the room service of `shards` hosts
// in this process, plays the load and gathers every process's counts.
class LoadRun {
 public:
  static LoadOutcome Measure(const LoadSettings& settings, LoadTarget target, int shards);

 private:
  // The bot process: reads the port, sets up its share of the bots, says how many are ready,
  // waits for the go, runs the load and a second's drain, then writes its counts.
  static void RunBots(const LoadSettings& settings, int process, bool roomService, int in, int out);
};
