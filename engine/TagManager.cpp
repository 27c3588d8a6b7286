/*
 * Keeps one process-wide, mutex-guarded list of known tags, which starts with the built-in ones
 * and only grows. Matching is exact and case-sensitive.
 */
#include "engine/TagManager.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct TagNames {
  std::mutex mutex;
  std::vector<std::string> tags{"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player",
                                "GameController"};
};

TagNames& State() {
  static TagNames names;
  return names;
}

}  // namespace

void TagManager::Add(std::string tag) {
  if (tag.empty()) return;
  TagNames& s = State();
  std::lock_guard lock(s.mutex);
  // Search and insertion share one lock, so two threads adding the same tag cannot both insert it.
  if (std::find(s.tags.begin(), s.tags.end(), tag) == s.tags.end()) s.tags.push_back(std::move(tag));
}

bool TagManager::Exists(std::string_view tag) {
  TagNames& s = State();
  std::lock_guard lock(s.mutex);
  return std::find(s.tags.begin(), s.tags.end(), tag) != s.tags.end();
}

}  // namespace engine
