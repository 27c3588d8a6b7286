/*
 * Makes OnPress callable by name through a table shared by all buttons.
 */
#include "player/HUDButton.h"

const engine::MessageTable* HUDButton::Messages() const {
  static const auto table = engine::MessageTable::Of<HUDButton>({
      {"OnPress", &HUDButton::OnPress},
  });
  return &table;
}
