#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace ui {
class UIInput;
}

// The account-deletion window: the account goes only after the player typed "yes".
class DeleteAccount : public engine::Component {
 public:
  engine::Ref<ui::UIInput> answer;

  void ProceedDeleteAccount();
  const engine::MessageTable* Messages() const override;
};
