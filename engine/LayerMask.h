#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// 32 named layers. Built-in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
// 5 "UI"; the game names the rest at start-up.
class LayerMask {
 public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // "" when unnamed
  static void SetLayerName(int layer, std::string name);
  static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
