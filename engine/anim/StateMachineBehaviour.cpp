/*
 * Keeps a process-wide map from type name to maker behind a mutex, built on first use so that
 * registering also works during static initialization.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <mutex>

namespace engine {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, StateMachineBehaviour::Maker, std::less<>> makers;
};
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void StateMachineBehaviour::RegisterType(std::string name, Maker maker) {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  r.makers[std::move(name)] = std::move(maker);
}

// Entries are not erased and map nodes do not move, so the pointer outlives the lock; registering
// the name again assigns into the same Maker.
const StateMachineBehaviour::Maker* StateMachineBehaviour::FindType(std::string_view name) {
  Registry& r = TheRegistry();
  const std::lock_guard lock(r.mutex);
  const auto it = r.makers.find(name);
  return it == r.makers.end() ? nullptr : &it->second;
}

}  // namespace engine
