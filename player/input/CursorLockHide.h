#pragma once

#include "engine/Component.h"

// Keeps the desktop cursor hidden and locked while its object is in the scene.
class CursorLockHide : public engine::Component {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  bool hidden_ = false;
};
