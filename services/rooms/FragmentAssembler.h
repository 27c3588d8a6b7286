#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/rooms/RoomProtocol.h"

namespace services::rooms {

// Puts the Fragment messages of one reliable channel back together. Pieces of a message come
// in order and nothing comes between them; a message may be at most `maxMessageBytes` long,
// so a hostile length never makes the receiver keep more.
class FragmentAssembler {
 public:
  enum class Status { Ready, Pending, Bad };

  explicit FragmentAssembler(std::size_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

  // Ready with `message` set when the packet is a message or completes one, Pending while
  // pieces are missing, Bad when it does not decode or the pieces do not fit together (the
  // pieces so far are dropped).
  Status Feed(std::span<const std::uint8_t> packet, Message& message);

 private:
  std::size_t maxMessageBytes_;
  std::vector<std::uint8_t> buffer_;
  std::size_t expected_ = 0;  // 0 while no message is being put together
};

}  // namespace services::rooms
