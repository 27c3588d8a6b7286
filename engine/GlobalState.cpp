/*
 * Keeps a named list of reset functions behind one mutex: Register fills it, also during static
 * initialisation, and ResetAll runs the functions in list order.
 */
#include "engine/GlobalState.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, GlobalState::Reset>> resets;
};

// Built on first use, so that holders may register during static initialisation in any order.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

bool GlobalState::Register(std::string_view name, Reset reset) {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  const auto same = std::find_if(r.resets.begin(), r.resets.end(), [&](const auto& e) { return e.first == name; });
  // A replaced reset keeps its old place in the order.
  if (same != r.resets.end())
    same->second = reset;
  else
    r.resets.emplace_back(std::string(name), reset);
  return true;
}

void GlobalState::ResetAll() {
  std::vector<std::pair<std::string, Reset>> resets;
  {
    Registry& r = TheRegistry();
    const std::lock_guard lock(r.mutex);
    // The list is copied and the lock released before the resets run, because the mutex is not
    // recursive and a reset that called Register or Names would otherwise deadlock.
    resets = r.resets;
  }
  for (const auto& [name, reset] : resets) reset();
}

std::vector<std::string> GlobalState::Names() {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& [name, reset] : r.resets) names.push_back(name);
  return names;
}

}  // namespace engine
