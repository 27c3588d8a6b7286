/*
 * Keeps digests of spent codes, dropping expired ones on each Consume.
 */
#include "services/cloud/server/UsedCodeCache.h"

#include "services/common/Crypto.h"

namespace services {

bool UsedCodeCache::Consume(const std::string& code, std::int64_t expiresAt, std::int64_t now) {
  const std::string key = Crypto::Sha256(code);
  std::lock_guard lock(mutex_);
  // Strictly less: an entry with expiry 100 still blocks at 100 and goes at 101.
  std::erase_if(used_, [now](const auto& entry) { return entry.second < now; });
  return used_.emplace(key, expiresAt).second;
}

}  // namespace services
