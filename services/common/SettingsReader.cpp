/*
 * Looks up fields by name and remembers each name asked for, so NoOthers has to come after the
 * Read and Child calls: a key not asked for by then is refused.
 */
#include "services/common/SettingsReader.h"

namespace services {

bool SettingsReader::Check() {
  if (!object_.is_object()) return Bad(prefix_.empty() ? "settings" : prefix_, "must be an object");
  return true;
}

const nlohmann::json* SettingsReader::Child(const char* name) {
  seen_.push_back(name);
  const auto it = object_.find(name);
  return it == object_.end() ? nullptr : &*it;
}

bool SettingsReader::NoOthers() {
  for (const auto& [key, value] : object_.items()) {
    bool known = false;
    for (const auto* name : seen_) known = known || key == name;
    if (!known) return Bad(key, "is not a setting");
  }
  return true;
}

bool SettingsReader::Bad(const std::string& name, const std::string& what) {
  // With the prefix "a" and the field "b" the message begins "settings: a.b".
  error_ = "settings: " + (prefix_.empty() || name == prefix_ ? name : prefix_ + "." + name) + " " + what;
  return false;
}

}  // namespace services
