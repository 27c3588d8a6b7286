#pragma once

#include "engine/Component.h"
#include "engine/Material.h"

namespace engine {

// Draws its object's mesh with its material; headless, it keeps what it would draw. The
// component's enabled flag is the renderer's own switch.
class Renderer final : public Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
  Material material;
  bool castShadows = true;
  bool receiveShadows = true;

  // Enabled and on an active object.
  bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
