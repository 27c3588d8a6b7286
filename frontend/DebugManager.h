#pragma once

// The developer panel exists in debug builds only; release builds compile none of it.
#ifndef NDEBUG

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

class ExplodeRigidbody;

// Developer buttons of a test panel: grants currency, experience and levels to the menu's
// player record and triggers backend and physics tests, each chosen by the button's name.
class DebugManager : public engine::Component {
 public:
  // Something in the scene that answers "Expldoe2" (an explosion test).
  engine::Ref<engine::GameObject> exp;
  // Template names; blood is made where the last ragdoll copy stands (at RagdollLoc before any).
  std::string Ragdoll;
  engine::Ref<engine::GameObject> RagdollLoc;
  std::string Blood;
  engine::Ref<engine::GameObject> enemy;
  engine::Ref<engine::GameObject> CustomObjs;

  void OnClick();
  void SpawnBlood();
  void SpawnRagdol();

  const engine::MessageTable* Messages() const override;

 private:
  void SaveAndRefresh();
  engine::Ref<engine::GameObject> lastRagdoll_;
};

#endif
