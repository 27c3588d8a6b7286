#include "bench/rooms/RawRelay.h"

#include <enet/enet.h>

#include <memory>
#include <string>
#include <vector>

#include "services/rooms/RoomProtocol.h"

using namespace services::rooms;

namespace {

struct Member {
  int room = -1;
  std::int32_t actor = 0;
};

void SendReliable(ENetPeer* peer, const Message& message) {
  const std::vector<std::uint8_t> bytes = RoomProtocol::Encode(message);
  enet_peer_send(peer, kReliableChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

}  // namespace

RawRelay::RawRelay(int peers) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = 0;
  host_ = enet_host_create(&address, static_cast<std::size_t>(peers), kChannelCount, 0, 0);
  if (host_ == nullptr) return;
  port_ = host_->address.port;
  thread_ = std::thread([this] { Loop(); });
}

RawRelay::~RawRelay() {
  Stop();
  if (host_ != nullptr) enet_host_destroy(host_);
}

void RawRelay::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void RawRelay::Loop() {
  std::vector<std::vector<ENetPeer*>> rooms;
  std::vector<std::unique_ptr<Member>> members;
  ENetEvent event;
  while (!stop_) {
    int result = enet_host_service(host_, &event, 1);
    while (result > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        members.push_back(std::make_unique<Member>());
        event.peer->data = members.back().get();
        SendReliable(event.peer, Welcome{"u", "n", 0});
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        auto* member = static_cast<Member*>(event.peer->data);
        const auto message = RoomProtocol::Decode({event.packet->data, event.packet->dataLength});
        if (member == nullptr || !message) {
        } else if (const auto* join = std::get_if<JoinRoom>(&*message)) {
          const auto room = static_cast<std::size_t>(std::stoi(join->name.substr(5)));
          if (rooms.size() <= room) rooms.resize(room + 1);
          rooms[room].push_back(event.peer);
          member->room = static_cast<int>(room);
          member->actor = static_cast<std::int32_t>(rooms[room].size());
          JoinedRoom joined;
          joined.name = join->name;
          joined.localActor = member->actor;
          SendReliable(event.peer, joined);
        } else if (member->room >= 0) {
          Message out;
          std::uint8_t channel = kReliableChannel;
          bool others = false;
          if (const auto* rpc = std::get_if<Rpc>(&*message)) {
            out = RpcCall{member->actor, rpc->viewId, rpc->method, 0, rpc->args};
          } else if (const auto* stream = std::get_if<Stream>(&*message)) {
            out = StreamData{member->actor, stream->viewId, stream->sequence, stream->values};
            channel = kStreamChannel;
            others = true;
          }
          const auto bytes = RoomProtocol::Encode(out);
          ENetPacket* packet = enet_packet_create(
              bytes.data(), bytes.size(), channel == kStreamChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
          for (ENetPeer* peer : rooms[static_cast<std::size_t>(member->room)])
            if (!others || peer != event.peer) enet_peer_send(peer, channel, packet);
          if (packet->referenceCount == 0) enet_packet_destroy(packet);
        }
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        event.peer->data = nullptr;
      }
      result = enet_host_service(host_, &event, 0);
    }
    enet_host_flush(host_);
  }
  for (std::size_t i = 0; i < host_->peerCount; ++i) host_->peers[i].data = nullptr;
}
