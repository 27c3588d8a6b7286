#pragma once

#include "engine/Component.h"

// Marks the root of a worn customisation model, so that a preview can find it and remove it
// before showing another. It has no data and does nothing of its own; a copy of a marked model
// stays marked.
class CustomizationPart : public engine::Component {
 public:
  static constexpr bool kCopiedByInstantiate = true;
};
