#include "services/cloud/server/PasswordHasher.h"

#include <sodium.h>

#include <algorithm>

#include "services/common/Crypto.h"

namespace services {
namespace {

// Releases a hashing slot however the hash ends.
class Slot {
 public:
  explicit Slot(std::counting_semaphore<64>& slots) : slots_(slots) { slots_.acquire(); }
  ~Slot() { slots_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<64>& slots_;
};

}  // namespace

PasswordHasher::PasswordHasher(unsigned long long opsLimit, std::size_t memLimit, int maxConcurrent)
    : opsLimit_(std::max<unsigned long long>(opsLimit, crypto_pwhash_OPSLIMIT_MIN)),
      memLimit_(std::max<std::size_t>(memLimit, crypto_pwhash_MEMLIMIT_MIN)),
      slots_(std::clamp(maxConcurrent, 1, 64)) {
  Crypto::Init();
}

std::string PasswordHasher::Hash(std::string_view password) {
  char out[crypto_pwhash_STRBYTES];
  Slot slot(slots_);
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), opsLimit_, memLimit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

bool PasswordHasher::Verify(const std::string& hash, std::string_view password) {
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  Slot slot(slots_);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace services
