#include <cstddef>
#include <cstdint>
#include <span>

#include "services/rooms/RoomProtocol.h"
#include "services/rooms/server/Lobby.h"

namespace {

class NullSink : public services::rooms::MessageSink {
 public:
  void Send(std::span<const services::rooms::SessionId>, const services::rooms::Message& message,
            std::uint8_t) override {
    (void)services::rooms::RoomProtocol::Encode(message);
  }
};

}  // namespace

// The lobby's rules under any sequence of requests from three players: the input is a run
// of frames, each one byte of sender (0 to 2, 3 for a lost connection of the next sender),
// two bytes of length and that many bytes of message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace services::rooms;
  NullSink sink;
  RoomLimits limits;
  limits.maxRooms = 8;
  Lobby lobby(limits, sink, 1);
  for (SessionId s = 1; s <= 3; ++s) lobby.Connect(s, "user" + std::to_string(s), "nick");
  std::uint32_t now = 0;
  std::size_t pos = 0;
  while (pos + 3 <= size) {
    const std::uint8_t who = data[pos];
    const std::size_t length = data[pos + 1] | (data[pos + 2] << 8);
    pos += 3;
    if (length > size - pos) break;
    const SessionId session = 1 + who % 3;
    now += 37;
    if (who % 4 == 3) {
      lobby.Disconnect(session, now);
      lobby.Connect(session, "user" + std::to_string(session), "nick");
    } else if (auto message = RoomProtocol::Decode(std::span(data + pos, length));
               message && RoomProtocol::IsClientKind(RoomProtocol::KindOf(*message))) {
      lobby.Handle(session, *message, now);
    }
    pos += length;
    lobby.Tick(now);
  }
  return 0;
}
