#include "services/rooms/server/PeerTableWindow.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "services/rooms/EnetLibrary.h"

namespace services::rooms {
namespace {

TEST(PeerTableWindowTest, CoversTheLastSlotInUseAndItsMarginAndGivesTheTableBack) {
  EnetLibrary library;
  ENetHost* host = enet_host_create(nullptr, 64, 1, 0, 0);
  ASSERT_NE(host, nullptr);
  {
    PeerTableWindow window(host, 8);
    EXPECT_EQ(host->peerCount, 8u);
    host->peers[5].state = ENET_PEER_STATE_CONNECTED;
    window.Fit();
    EXPECT_EQ(host->peerCount, 14u);
    // The last slot of the margin taken: the table widens past it.
    host->peers[13].state = ENET_PEER_STATE_CONNECTING;
    window.Fit();
    EXPECT_EQ(host->peerCount, 22u);
    // Freed again, the table shrinks to the margin past the slot still in use, no further.
    host->peers[13].state = ENET_PEER_STATE_DISCONNECTED;
    window.Fit();
    EXPECT_EQ(host->peerCount, 14u);
    host->peers[5].state = ENET_PEER_STATE_ZOMBIE;
    window.Fit();
    EXPECT_EQ(host->peerCount, 14u);
    // Each time the last slot of the table is taken, up to the whole table.
    for (std::size_t last = 13; last < 64; last += 8) {
      host->peers[last].state = ENET_PEER_STATE_CONNECTED;
      window.Fit();
    }
    EXPECT_EQ(host->peerCount, 64u);
    for (std::size_t i = 0; i < 64; ++i) host->peers[i].state = ENET_PEER_STATE_DISCONNECTED;
    window.Fit();
    EXPECT_EQ(host->peerCount, 8u);
  }
  EXPECT_EQ(host->peerCount, 64u);
  enet_host_destroy(host);
}

}  // namespace
}  // namespace services::rooms
