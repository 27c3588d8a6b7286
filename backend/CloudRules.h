#pragma once

#include "core/save/SaveManager.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The rules of the backend client that need no backend: how changed keys are batched for a
// push, what follows a push, and how failed logins are repeated. Plain functions, so that the
// client and the tests call the same code.
class CloudRules {
 public:
  CloudRules() = delete;

  using Entry = std::pair<std::string, std::string>;
  struct Batch {
    std::vector<Entry> entries;
    // Keys were left in the queue because the batch was full.
    bool limitReached = false;
  };
  // Takes queued keys until the queue is empty or the batch holds maxKeys keys. A key taken
  // twice keeps its place and its later value; a key that was emptied or removed is dropped,
  // since the backend keeps its older value of it.
  static Batch CollectBatch(const std::function<std::optional<SaveManager::ModifiedEntry>()>& take,
                            const std::function<bool()>& hasMore, std::size_t maxKeys);

  enum class AfterPush { Nothing, SendNow, SendLater };
  // What a successful push does next. Keys queued while it was in flight go out at once, up to
  // maxChained pushes in a row; after that they wait for the retry, so that a caller writing
  // keys without pause cannot keep the client pushing back to back.
  static AfterPush NextAfterSuccess(bool keysWaiting, int chainedSends, int maxChained);

  // The wait before the failed login number `attempt` (counted from 0) is repeated: at once
  // for the first, then 1, 2, 4... seconds; none once maxRepeats repeats were made.
  static std::optional<float> ReloginDelay(int attempt, int maxRepeats);
};
