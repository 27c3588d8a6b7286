#include "engine/Obscured.h"

#include <openssl/crypto.h>

#include <random>

namespace engine {

namespace obscured_detail {

std::uint64_t NewKey() {
  // splitmix64: cheap, and every thread has its own so no lock is needed.
  thread_local std::uint64_t state = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }();
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return z != 0 ? z : 0x5DEECE66Dull;
}

}  // namespace obscured_detail

namespace {

// Byte i of the key stream: the key rotated by the position, so equal characters mask differently.
unsigned char MaskByte(std::uint64_t key, std::size_t i) {
  const unsigned shift = static_cast<unsigned>((i * 8) % 64);
  const std::uint64_t rotated = shift == 0 ? key : (key >> shift) | (key << (64 - shift));
  return static_cast<unsigned char>((rotated ^ (i * 0x9Dull)) & 0xFF);
}

}  // namespace

void ObscuredString::Store(std::string_view v) {
  if (!masked_.empty()) OPENSSL_cleanse(masked_.data(), masked_.size());
  key_ = obscured_detail::NewKey();
  masked_.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    masked_[i] = static_cast<char>(static_cast<unsigned char>(v[i]) ^ MaskByte(key_, i));
  }
}

std::string ObscuredString::value() const {
  std::string out(masked_.size(), '\0');
  for (std::size_t i = 0; i < masked_.size(); ++i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(masked_[i]) ^ MaskByte(key_, i));
  }
  return out;
}

ObscuredString::~ObscuredString() {
  if (!masked_.empty()) OPENSSL_cleanse(masked_.data(), masked_.size());
}

}  // namespace engine
