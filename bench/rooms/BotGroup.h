#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/rooms/BotCounts.h"
#include "bench/rooms/LatencyHistogram.h"
#include "bench/rooms/LoadSettings.h"

struct _ENetHost;
struct _ENetPeer;

// One thread's bots: a few bots per transport host, as players each have their own socket (a
// server of several hosts spreads connections by the client's port). Each bot signs in, joins
// its room (the first of a room creates it on the room service), then streams its state and
// calls a call to all at the settings' rates while the load lasts.
class BotGroup {
 public:
  static constexpr const char* kTicketSecret = "bench-ticket-secret-0123456789";

  struct Tally : BotCounts {
    LatencyHistogram callLatency, streamLatency;
    double cpuSeconds = 0;  // while the load lasted and drained
  };

  // Connects at most `connectWindow` bots at a time, so that the server's bound on connections
  // that have not said who they are is never reached by the bench itself.
  BotGroup(const LoadSettings& settings, int port, int firstBot, int count, bool roomService, int connectWindow);
  ~BotGroup();
  BotGroup(const BotGroup&) = delete;
  BotGroup& operator=(const BotGroup&) = delete;

  int Ready() const { return ready_; }
  // The groups sharing `turn` connect one after another, in the order they are given, each
  // starting once the one before has been welcomed for all its bots.
  void TakeTurns(std::atomic<int>& turn, int order) {
    turn_ = &turn;
    order_ = order;
  }
  // Services the bots until `done`; sends only while `load` holds. Every bot's first send
  // falls at a random moment of its period after the load begins, so that the bots do not
  // send in step.
  void Run(const std::atomic<bool>& load, const std::atomic<bool>& done, Tally& tally);

 private:
  struct Bot {
    int index = 0;
    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    std::int32_t actor = 0, viewId = 0;
    std::string pendingJoin;
    double joinAtMs = 0, nextStreamMs = 0, nextCallMs = 0;
    std::uint32_t streamSeq = 0, callSeq = 0;
    std::map<std::int32_t, std::uint32_t> lastSeq;  // by sender
  };

  void ConnectMore();
  void OnReceive(Bot& bot, const std::uint8_t* data, std::size_t size, double nowMs, bool load, Tally& tally);
  void Tick(Bot& bot, double nowMs, Tally& tally);

  static constexpr int kBotsPerSocket = 4;
  const LoadSettings settings_;
  const bool roomService_;
  const int connectWindow_;
  int port_ = 0;
  std::vector<_ENetHost*> hosts_;
  std::vector<Bot> bots_;
  std::size_t connected_ = 0;  // bots whose connection has been started, in order
  int connecting_ = 0;         // started and not yet welcomed
  std::atomic<int> ready_{0};
  std::atomic<int>* turn_ = nullptr;
  int order_ = 0;
};
