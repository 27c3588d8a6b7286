/*
 * Runs a room server and its clients in one test process, driven from the test's thread. Creator,
 * Joiner and InLobby build on Connected and, like it, wait through PumpUntil, where the fixture's
 * clients are serviced. The fixture owns server and clients, so the references it hands out last
 * until StartServer runs again or the test ends. RawClient stands outside that loop: a test pumps
 * it itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

#include "services/common/ServiceTicket.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/FragmentAssembler.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/server/RoomServer.h"

// The same tests run once more against a server of several transport hosts.
#ifndef ROOMS_TEST_SHARDS
#define ROOMS_TEST_SHARDS 1
#endif

namespace services::rooms {

// A room server on a loopback port and clients against it. Waits pump every client's
// Service until a condition holds, with a generous bound; nothing waits on a fixed time.
class RoomsHarness : public ::testing::Test {
 protected:
  static constexpr const char* kSecret = "test-ticket-secret-0123456789";

  void SetUp() override { StartServer(RoomServerSettings::Defaults()); }

  void StartServer(RoomServerSettings settings) {
    clients_.clear();
    server_.reset();
    // A count of 1 is read as no choice made: with ROOMS_TEST_SHARDS at 3 such settings run on 3
    // hosts, while a test that asks for 2 keeps 2.
    if (settings.shards == 1) settings.shards = ROOMS_TEST_SHARDS;
    settings.ticketSecret = kSecret;
    settings.appId = "ashfang-test";
    // The shift is read at each call, so storing 7200 moves a running server past the expiry of a
    // ticket issued here with the default 3600 seconds.
    settings.clock = [this] { return ServiceTicket::NowUnix() + clockShift_.load(); };
    server_ = std::make_unique<RoomServer>(settings);
    // A fatal assertion leaves only this function: from SetUp it keeps the test body from running,
    // but a test body that calls StartServer goes on.
    ASSERT_NE(server_->Start(), 0);
  }

  static std::string Ticket(const std::string& id, const std::string& name, std::int64_t lifetime = 3600,
                            const std::string& secret = kSecret) {
    return ServiceTicket::Issue(
        {id, name, ServiceTicket::NowUnix() + lifetime, std::string(ServiceTicket::kRooms), "ashfang-test", {}}, secret);
  }

  RoomClientSettings ClientSettings() const {
    RoomClientSettings s;
    s.appId = "ashfang-test";
    s.regions = Regions::Everywhere({"127.0.0.1", server_->Port()});
    return s;
  }

  // Clients are held by pointer, so references returned earlier stay valid when the vector grows.
  RoomClient& NewClient(RoomClientSettings settings) {
    clients_.push_back(std::make_unique<RoomClient>(std::move(settings)));
    return *clients_.back();
  }

  // A client connected and welcomed under the player id and name.
  RoomClient& Connected(const std::string& id, const std::string& name = "") {
    RoomClient& c = NewClient(ClientSettings());
    EXPECT_TRUE(c.ConnectToRegion("eu", Ticket(id, name.empty() ? "nick-" + id : name)));
    EXPECT_TRUE(PumpUntil([&] { return c.IsConnectedAndReady(); })) << "client " << id << " did not connect";
    return c;
  }

  RoomClient& InLobby(const std::string& id) {
    RoomClient& c = Connected(id);
    EXPECT_TRUE(c.JoinLobby());
    EXPECT_TRUE(PumpUntil([&] { return c.InLobby(); }));
    return c;
  }

  RoomClient& Creator(const std::string& id, const std::string& room, RoomOptions options = {}) {
    RoomClient& c = Connected(id);
    EXPECT_TRUE(c.CreateRoom(room, options));
    EXPECT_TRUE(PumpUntil([&] { return c.InRoom(); })) << "room " << room << " was not created";
    return c;
  }

  RoomClient& Joiner(const std::string& id, const std::string& room) {
    RoomClient& c = Connected(id);
    EXPECT_TRUE(c.JoinRoom(room));
    EXPECT_TRUE(PumpUntil([&] { return c.InRoom(); })) << id << " did not join " << room;
    return c;
  }

  // Gives false on a timeout without failing the test, so the caller has to check the result.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
      // Nothing that runs inside Service may add a client, since growing the vector would break
      // this loop.
      for (auto& c : clients_) c->Service();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Every client has seen everything the server sent before a round trip of each.
  void Settle() {
    std::vector<RoomClient*> inRooms;
    for (auto& c : clients_)
      if (c->InRoom() && !c->IsDispatchPaused()) inRooms.push_back(c.get());
    std::vector<int> seen(inRooms.size(), 0);
    for (std::size_t i = 0; i < inRooms.size(); ++i) {
      RoomClient* c = inRooms[i];
      c->RegisterRpc("__settle", {ValueType::Int32}, [&seen, i](const RpcInfo&, const std::vector<Value>&) { ++seen[i]; });
      // Sent to the client's own actor, so each counter moves only on that client's own round
      // trip.
      c->Rpc(1, "__settle", RpcTarget::Player, {std::int32_t{0}}, c->LocalActor());
    }
    ASSERT_TRUE(PumpUntil([&] {
      for (int s : seen)
        if (s == 0) return false;
      return true;
    }));
  }

  // Seconds the server's ticket clock runs ahead of the real one.
  std::atomic<std::int64_t> clockShift_{0};
  // Members die in reverse order: the clients first, then the server, then the shift that its
  // clock reads.
  std::unique_ptr<RoomServer> server_;
  std::vector<std::unique_ptr<RoomClient>> clients_;
};

// A bare transport client that speaks whatever bytes a test gives it.
class RawClient {
 public:
  // Only starts the connect; it completes while Pump runs, so wait for `connected` before sending.
  explicit RawClient(int port) {
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    host_->maximumPacketSize = 1024 * 1024;
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  }
  ~RawClient() { enet_host_destroy(host_); }
  void Disconnect() { enet_peer_disconnect(peer_, 0); }
  void Send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel = kReliableChannel) {
    enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
  }
  // Services the transport once; remembers a connect and the disconnect's cause.
  void Pump() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected = true;
        // The value the other side gave with its disconnect; ENet reports 0 when there is none, as
        // after a timeout.
        cause = static_cast<DisconnectCause>(event.data);
      }
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        Message m;
        if (assembler_.Feed({event.packet->data, event.packet->dataLength}, m) == FragmentAssembler::Status::Ready)
          received.push_back(std::move(m));
        // A received packet belongs to the receiver. Feed reads its data, so it is released only
        // afterwards, whether or not a message was ready.
        enet_packet_destroy(event.packet);
      }
    }
  }
  bool connected = false, disconnected = false;
  DisconnectCause cause = DisconnectCause::None;
  std::vector<Message> received;

 private:
  // Lives from before the constructor body creates the host until after the destructor body
  // destroys it.
  EnetLibrary library_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  FragmentAssembler assembler_{16 * 1024 * 1024};
};

}  // namespace services::rooms
