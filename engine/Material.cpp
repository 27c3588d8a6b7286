/*
 * Keeps floats and colours in two separate maps, so one name can hold both at once. Setting
 * inserts or overwrites; getting never adds a name, so HasProperty can tell a stored 0 or white
 * from an unset property.
 */
#include "engine/Material.h"

namespace engine {

bool Material::HasProperty(std::string_view name) const {
  return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end();
}

float Material::GetFloat(std::string_view name) const {
  const auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }

Color Material::GetColor(std::string_view name) const {
  const auto it = colors_.find(name);
  return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view name, const Color& value) {
  colors_.insert_or_assign(std::string(name), value);
}

}  // namespace engine
