#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// Reads the fields of one JSON object of a server's settings into their targets, refusing a
// field of the wrong type, a number past its target's range and, with NoOthers, a field it does
// not know, each with a message that names the field.
class SettingsReader {
 public:
  SettingsReader(const nlohmann::json& object, std::string prefix, std::string& error)
      : object_(object), prefix_(std::move(prefix)), error_(error) {}

  bool Check();
  template <class T>
  bool Read(const char* name, T& target);
  // The nested object of that name, or none; the name counts as known.
  const nlohmann::json* Child(const char* name);
  bool NoOthers();

 private:
  bool Bad(const std::string& name, const std::string& what);

  const nlohmann::json& object_;
  std::string prefix_;
  std::string& error_;
  std::vector<const char*> seen_;
};

template <class T>
bool SettingsReader::Read(const char* name, T& target) {
  seen_.push_back(name);
  const auto it = object_.find(name);
  if (it == object_.end()) return true;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return Bad(name, "must be a text");
    target = it->template get<std::string>();
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    if (!it->is_array()) return Bad(name, "must be a list of texts");
    std::vector<std::string> list;
    for (const auto& item : *it) {
      if (!item.is_string()) return Bad(name, "must be a list of texts");
      list.push_back(item.template get<std::string>());
    }
    target = std::move(list);
  } else {
    if (!it->is_number_integer() || it->template get<std::int64_t>() < 0)
      return Bad(name, "must be a whole number, 0 or more");
    // A number past the field's type would wrap into another value, even into a valid one.
    if (it->template get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
      return Bad(name, "must be at most " + std::to_string(std::numeric_limits<T>::max()));
    target = static_cast<T>(it->template get<std::uint64_t>());
  }
  return true;
}

}  // namespace services
