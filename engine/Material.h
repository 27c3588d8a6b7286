#pragma once

#include "engine/Math.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

// The surface values a renderer is drawn with: a main colour and named float and colour
// properties ("_TintColor", "_RimPower", ...). Each renderer owns its copy.
class Material {
 public:
  Color color = Color::White();

  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name) const;  // 0 for a property never set
  void SetFloat(std::string_view name, float value);
  Color GetColor(std::string_view name) const;  // white for a property never set
  void SetColor(std::string_view name, const Color& value);

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
