#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "services/rooms/LobbyFilter.h"

// Any text parses or is refused; a filter that parses evaluates over rooms of every kind of
// lobby property, present or absent, without harm.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace services::rooms;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto filter = LobbyFilter::Parse(text);
  if (!filter) return 0;
  static const PropertyTable rooms[] = {
      {},
      {{"C0", std::string("Motel_1")}, {"C1", std::int32_t{2}}, {"C2", std::int32_t{10}}, {"C3", std::int32_t{0}}},
      {{"C1", 1.5f}, {"C2", std::uint8_t{200}}, {"C3", true}, {"C4", Vec3{1, 2, 3}}, {"C5", std::string()}},
      {{"C1", std::int32_t{-2147483647 - 1}}, {"C9", std::numeric_limits<float>::quiet_NaN()}},
  };
  for (const PropertyTable& room : rooms) (void)filter->Matches(room);
  return 0;
}
