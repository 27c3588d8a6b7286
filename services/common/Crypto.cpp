/*
 * Wraps libsodium so that callers pass and receive plain byte strings. Random bytes and base64url
 * run Init first and come back empty if it fails. The decoders accept a text only when it was
 * consumed to its last character, and the encoders cut off the terminating zero that the library
 * writes.
 */
#include "services/common/Crypto.h"

#include <sodium.h>

#include <vector>

namespace services {

bool Crypto::Init() {
  // The static runs sodium_init once, even when threads race to the first call. It returns 1 if
  // the library was already set up, hence >= 0.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string Crypto::RandomBytes(std::size_t count) {
  if (!Init()) return {};
  std::string out(count, '\0');
  randombytes_buf(out.data(), out.size());
  return out;
}

std::string Crypto::RandomToken(std::size_t bytes) { return Base64UrlEncode(RandomBytes(bytes)); }

std::string Crypto::Base64UrlEncode(std::string_view bytes) {
  if (!Init()) return {};
  constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The macro counts the terminating zero: 32 bytes need 43 characters, so 44 are reserved.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

std::optional<std::string> Crypto::Base64UrlDecode(std::string_view text) {
  if (!Init()) return std::nullopt;
  // An upper bound: 43 characters reserve 35 bytes for the 32 they decode to, and the resize below
  // trims the rest.
  std::string out(text.size() * 3 / 4 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, the decoder stops at a foreign character and still reports success, so
  // end must be compared too.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

std::string Crypto::ToHex(std::string_view bytes) {
  std::string out(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                 bytes.size());
  out.resize(bytes.size() * 2);
  return out;
}

std::optional<std::string> Crypto::FromHex(std::string_view hex) {
  // Halving an odd length would round down and leave no room for the last digit.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(),
                     hex.size(), nullptr, &length, &end) != 0 ||
      end != hex.data() + hex.size() || length != out.size())
    return std::nullopt;
  return out;
}

std::string Crypto::Sha256(std::string_view data) {
  std::string out(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(out.data()),
                     reinterpret_cast<const unsigned char*>(data.data()), data.size());
  return out;
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view message) {
  // The multi-part calls take a key of any length; the one-shot call expects a fixed size.
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  std::string out(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(out.data()));
  // The state is derived from the key, so it is wiped before the stack is reused.
  sodium_memzero(&state, sizeof state);
  return out;
}

bool Crypto::ConstantTimeEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // An empty view may hold a null pointer, so it never reaches the library.
  if (a.empty()) return true;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services
