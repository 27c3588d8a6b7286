/*
 * Keeps a process-wide set of weapon template names behind one mutex.
 */
#include "player/weapons/WeaponTemplates.h"

#include "engine/Resources.h"

#include <mutex>
#include <set>

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::set<std::string, std::less<>>& Names() {
  static std::set<std::string, std::less<>> names;
  return names;
}

}  // namespace

void WeaponTemplates::Register(std::string name) {
  const std::lock_guard<std::mutex> guard(Lock());
  Names().insert(std::move(name));
}

bool WeaponTemplates::Contains(std::string_view name) {
  {
    const std::lock_guard<std::mutex> guard(Lock());
    // The name must be registered here and also exist as an engine template; the lock is released
    // before the engine is asked.
    if (!Names().contains(name)) return false;
  }
  return engine::Resources::HasTemplate(name);
}
