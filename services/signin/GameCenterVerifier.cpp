#include "services/signin/GameCenterVerifier.h"

#include <sodium.h>

#include "services/common/Crypto.h"

namespace services {
namespace {

// player id, bundle id, timestamp as 8 big-endian bytes, salt bytes.
std::string SignedMessage(const GameCenterIdentity& identity, const std::string& salt) {
  std::string message = identity.playerId + identity.bundleId;
  for (int shift = 56; shift >= 0; shift -= 8)
    message.push_back(static_cast<char>((identity.timestamp >> shift) & 0xff));
  return message + salt;
}

struct KeyPair {
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  ~KeyPair() { sodium_memzero(secretKey, sizeof secretKey); }
};

bool MakeKeyPair(std::string_view seed, KeyPair& keys) {
  if (!Crypto::Init() || seed.size() != crypto_sign_SEEDBYTES) return false;
  return crypto_sign_seed_keypair(keys.publicKey, keys.secretKey,
                                  reinterpret_cast<const unsigned char*>(seed.data())) == 0;
}

}  // namespace

std::string GameCenterVerifier::PublicKeyFromSeed(std::string_view seed) {
  KeyPair keys;
  if (!MakeKeyPair(seed, keys)) return {};
  return std::string(reinterpret_cast<const char*>(keys.publicKey), sizeof keys.publicKey);
}

bool GameCenterVerifier::Sign(GameCenterIdentity& identity, std::string_view seed) {
  KeyPair keys;
  const auto salt = Crypto::Base64UrlDecode(identity.salt);
  if (!salt || !MakeKeyPair(seed, keys)) return false;
  const std::string message = SignedMessage(identity, *salt);
  std::string signature(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       keys.secretKey);
  identity.signature = Crypto::Base64UrlEncode(signature);
  return true;
}

bool GameCenterVerifier::Verify(const GameCenterIdentity& identity, std::string_view publicKey) {
  if (!Crypto::Init() || publicKey.size() != crypto_sign_PUBLICKEYBYTES) return false;
  const auto salt = Crypto::Base64UrlDecode(identity.salt);
  const auto signature = Crypto::Base64UrlDecode(identity.signature);
  if (!salt || !signature || signature->size() != crypto_sign_BYTES) return false;
  const std::string message = SignedMessage(identity, *salt);
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(),
                                     reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

}  // namespace services
