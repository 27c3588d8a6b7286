#pragma once

#include <cstddef>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace services {

// Finds the peers that start sending a packet larger than a bound. The transport refuses such
// a packet while it reassembles it, but says nothing: the sender keeps resending its first
// piece and its reliable channel stalls until the link times out. The watch reads the length
// every fragment announces as the datagram arrives, so that the server can close that
// connection at once with its cause. It reads only; the transport handles the datagram as
// before.
class EnetOversizeWatch {
 public:
  EnetOversizeWatch() = default;
  EnetOversizeWatch(const EnetOversizeWatch&) = delete;
  EnetOversizeWatch& operator=(const EnetOversizeWatch&) = delete;
  ~EnetOversizeWatch();

  // Watches what `host` receives in enet_host_service calls made on the calling thread, which
  // must be the only thread that services it.
  void Attach(_ENetHost* host, std::size_t maxPacketBytes);
  // The peers found since the last call, each once.
  std::vector<_ENetPeer*> TakeFlagged();

 private:
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  void Inspect(const unsigned char* data, std::size_t size);

  _ENetHost* host_ = nullptr;
  std::size_t maxPacketBytes_ = 0;
  std::vector<_ENetPeer*> flagged_;
};

}  // namespace services
