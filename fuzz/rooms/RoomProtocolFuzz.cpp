#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <span>
#include <vector>

#include "services/rooms/RoomProtocol.h"

// Whatever arrives decodes or is refused without harm; what decodes encodes back to the very
// same bytes, since the form has exactly one way to write each message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto message = services::rooms::RoomProtocol::Decode(bytes);
  if (!message) return 0;
  const std::vector<std::uint8_t> again = services::rooms::RoomProtocol::Encode(*message);
  if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
  return 0;
}
