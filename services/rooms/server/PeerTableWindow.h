#pragma once

#include <cstddef>

struct _ENetHost;

namespace services::rooms {

// Each service of a transport host walks its whole peer table, several times, although most of
// a server's table is free. The transport gives a new connection the lowest free slot and
// ignores datagrams addressed past the table's end, so between services the table can be cut
// to its last slot in use and a margin of free slots, as many as one service can fill: one
// service reads at most 256 datagrams, and a connection takes a slot with its first one.
class PeerTableWindow {
 public:
  static constexpr std::size_t kFreeSlots = 256;

  explicit PeerTableWindow(_ENetHost* host, std::size_t freeSlots = kFreeSlots);
  // The host has its whole table again.
  ~PeerTableWindow();
  PeerTableWindow(const PeerTableWindow&) = delete;
  PeerTableWindow& operator=(const PeerTableWindow&) = delete;

  // Between two services only: cuts or widens the table to the last slot in use and the margin.
  void Fit();

 private:
  _ENetHost* host_;
  std::size_t slots_, freeSlots_;
};

}  // namespace services::rooms
