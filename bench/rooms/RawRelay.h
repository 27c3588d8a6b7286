#pragma once

#include <atomic>
#include <thread>

struct _ENetHost;

// The bare relay: the same rooms (a peer's room is given by its first packet, a JoinRoom),
// reliable packets to everyone in the room with the sender stamped by wrapping into a call,
// streams to the others. No tickets, properties, buffering or checks. One ENet host on one
// thread.
class RawRelay {
 public:
  explicit RawRelay(int peers);
  ~RawRelay();
  RawRelay(const RawRelay&) = delete;
  RawRelay& operator=(const RawRelay&) = delete;

  void Stop();
  int Port() const { return port_; }

 private:
  void Loop();

  _ENetHost* host_ = nullptr;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};
