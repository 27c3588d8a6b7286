#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace ui {
class UILabel;
}

// The popup menu of a player card. This build carries the answers of the player's own name
// change: the error label and the OK mark.
class UIRemotePlayerPopupMenu : public Singleton<UIRemotePlayerPopupMenu> {
 public:
  engine::Ref<ui::UILabel> lblError;
  engine::Ref<engine::GameObject> okMark;

  void ShowError(const std::string& name);
  engine::Routine ShowOK();
};
