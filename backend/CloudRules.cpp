/*
 * Decides from its arguments alone, with no state kept between calls, what a push carries, what
 * follows it and how long a login waits.
 */
#include "backend/CloudRules.h"

#include <algorithm>

CloudRules::Batch CloudRules::CollectBatch(const std::function<std::optional<SaveManager::ModifiedEntry>()>& take,
                                         const std::function<bool()>& hasMore, std::size_t maxKeys) {
  Batch batch;
  while (hasMore()) {
    // Checked after hasMore, so exactly maxKeys queued keys fill the batch without setting
    // limitReached.
    if (batch.entries.size() >= maxKeys) {
      batch.limitReached = true;
      break;
    }
    std::optional<SaveManager::ModifiedEntry> entry = take();
    if (!entry) break;
    if (!entry->value || entry->value->empty()) continue;
    const auto same = std::find_if(batch.entries.begin(), batch.entries.end(),
                                   [&](const Entry& kv) { return kv.first == entry->key; });
    if (same != batch.entries.end())
      same->second = std::move(*entry->value);
    else
      batch.entries.emplace_back(std::move(entry->key), std::move(*entry->value));
  }
  return batch;
}

CloudRules::AfterPush CloudRules::NextAfterSuccess(bool keysWaiting, int chainedSends, int maxChained) {
  if (!keysWaiting) return AfterPush::Nothing;
  // With maxChained 3, counts 0 to 2 send now and 3 waits.
  return chainedSends < maxChained ? AfterPush::SendNow : AfterPush::SendLater;
}

std::optional<float> CloudRules::ReloginDelay(int attempt, int maxRepeats) {
  if (attempt >= maxRepeats) return std::nullopt;
  if (attempt == 0) return 0.0f;
  // Attempt 3 waits 1 << 2 = 4 seconds. A maxRepeats of at most 32 keeps the shift within an int.
  return static_cast<float>(1 << (attempt - 1));
}
