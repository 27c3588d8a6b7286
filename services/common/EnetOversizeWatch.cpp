/*
 * Walks the commands of incoming ENet datagrams before the transport handles them and remembers
 * peers whose fragments announce too large a total. Attach installs the host's intercept callback
 * and puts the watch in a thread-local slot, because the callback carries no user pointer.
 * Intercept finds the watch there and runs Inspect, which fills flagged_ until TakeFlagged empties
 * it.
 */
#include "services/common/EnetOversizeWatch.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstring>

namespace services {
namespace {

// One slot per thread: a later Attach on the same thread takes over from the earlier watch.
thread_local EnetOversizeWatch* tWatch = nullptr;

template <class T>
T Read(const unsigned char* data) {
  // Commands can start at any offset, so the bytes are copied rather than read through a possibly
  // misaligned pointer.
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

}  // namespace

EnetOversizeWatch::~EnetOversizeWatch() {
  // The callback stays installed on the host; with the slot null it does nothing.
  if (tWatch == this) tWatch = nullptr;
}

void EnetOversizeWatch::Attach(ENetHost* host, std::size_t maxPacketBytes) {
  host_ = host;
  maxPacketBytes_ = maxPacketBytes;
  host->intercept = &EnetOversizeWatch::Intercept;
  tWatch = this;
}

std::vector<ENetPeer*> EnetOversizeWatch::TakeFlagged() {
  std::vector<ENetPeer*> out;
  out.swap(flagged_);
  return out;
}

int EnetOversizeWatch::Intercept(ENetHost* host, ENetEvent*) {
  if (tWatch != nullptr && tWatch->host_ == host) tWatch->Inspect(host->receivedData, host->receivedDataLength);
  return 0;  // the transport goes on with the datagram as usual
}

void EnetOversizeWatch::Inspect(const unsigned char* data, std::size_t size) {
  if (size < 2) return;
  const enet_uint16 word = ENET_NET_TO_HOST_16(Read<enet_uint16>(data));
  const enet_uint16 flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
  // What remains is an index into peers: 0x8003 is peer 3 with the sent-time flag.
  const enet_uint16 peerId = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // Compressed datagrams are dropped by a host without a compressor; connects name no peer.
  if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || peerId >= host_->peerCount) return;
  ENetPeer* peer = &host_->peers[peerId];
  // The index comes from the datagram itself, so the sender's address must match before the peer
  // can be flagged.
  if (peer->state != ENET_PEER_STATE_CONNECTED || peer->address.host != host_->receivedAddress.host ||
      peer->address.port != host_->receivedAddress.port)
    return;
  // Two bytes of header, four with a sent time, then the checksum if the host uses one.
  std::size_t pos = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
  if (host_->checksum != nullptr) pos += sizeof(enet_uint32);
  while (pos + sizeof(ENetProtocolCommandHeader) <= size) {
    const enet_uint8 command = data[pos] & ENET_PROTOCOL_COMMAND_MASK;
    if (command >= ENET_PROTOCOL_COMMAND_COUNT) return;
    const std::size_t commandSize = enet_protocol_command_size(command);
    if (commandSize == 0 || pos + commandSize > size) return;
    std::size_t dataLength = 0;
    switch (command) {
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
        const auto fragment = Read<ENetProtocolSendFragment>(data + pos);
        dataLength = ENET_NET_TO_HOST_16(fragment.dataLength);
        // One oversized fragment settles it, so the rest of the datagram is not read.
        if (ENET_NET_TO_HOST_32(fragment.totalLength) > maxPacketBytes_) {
          if (std::find(flagged_.begin(), flagged_.end(), peer) == flagged_.end()) flagged_.push_back(peer);
          return;
        }
        break;
      }
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        dataLength = ENET_NET_TO_HOST_16(Read<ENetProtocolSendReliable>(data + pos).dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        dataLength = ENET_NET_TO_HOST_16(Read<ENetProtocolSendUnreliable>(data + pos).dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        dataLength = ENET_NET_TO_HOST_16(Read<ENetProtocolSendUnsequenced>(data + pos).dataLength);
        break;
      default: break;
    }
    // commandSize is not zero here, so the walk always advances; a length past the end stops the
    // loop.
    pos += commandSize + dataLength;
  }
}

}  // namespace services
