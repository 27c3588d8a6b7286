#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

namespace detail {
constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
inline constexpr std::array<std::uint32_t, 256> kCrc32Table = MakeCrc32Table();
}  // namespace detail

// The animator's id of a parameter, state or path name (CRC-32 of its bytes). constexpr so that
// components can keep their ids as constants.
constexpr int StringToHash(std::string_view name) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : name)
    crc = detail::kCrc32Table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFFu] ^ (crc >> 8);
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
