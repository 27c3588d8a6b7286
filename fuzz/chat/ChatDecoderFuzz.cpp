#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/chat/ChatCodec.h"

// Whatever arrives must decode or be refused without harm; what decodes must encode back to
// the very same bytes, since the form has exactly one way to write each message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto message = services::chat::ChatCodec::Decode(bytes);
  if (message && services::chat::ChatCodec::Encode(*message) != bytes) std::abort();
  return 0;
}
