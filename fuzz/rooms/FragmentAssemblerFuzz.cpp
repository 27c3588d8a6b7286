#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "services/rooms/FragmentAssembler.h"

// A run of packets (each a one-byte length and its bytes) fed to one assembler: whatever the
// pieces say, it neither keeps more than its bound nor hands out a message that cannot be
// written again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  services::rooms::FragmentAssembler assembler(4096);
  std::size_t pos = 0;
  while (pos < size) {
    const std::size_t length = std::min<std::size_t>(data[pos], size - pos - 1);
    const std::span<const std::uint8_t> packet(data + pos + 1, length);
    pos += 1 + length;
    services::rooms::Message message;
    if (assembler.Feed(packet, message) == services::rooms::FragmentAssembler::Status::Ready &&
        (std::holds_alternative<services::rooms::Fragment>(message) ||
         services::rooms::RoomProtocol::Encode(message).empty()))
      std::abort();
  }
  return 0;
}
