#include "services/rooms/server/PeerTableWindow.h"

#include <enet/enet.h>

#include <algorithm>

namespace services::rooms {

PeerTableWindow::PeerTableWindow(ENetHost* host, std::size_t freeSlots)
    : host_(host), slots_(host->peerCount), freeSlots_(freeSlots) {
  Fit();
}

PeerTableWindow::~PeerTableWindow() { host_->peerCount = slots_; }

void PeerTableWindow::Fit() {
  // Every slot in use lies below the current end, since no connection can take a slot past it.
  std::size_t used = host_->peerCount;
  while (used > 0 && host_->peers[used - 1].state == ENET_PEER_STATE_DISCONNECTED) --used;
  host_->peerCount = std::min(slots_, used + freeSlots_);
}

}  // namespace services::rooms
