#pragma once

#include "engine/Component.h"

// On an object that belongs only to the first load of a scene: once a map scene has been loaded,
// the object removes itself as it is created.
class DeleteOnSceneChange : public engine::Component {
 public:
  void Awake() override;
};
