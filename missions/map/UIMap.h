#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string_view>
#include <vector>

namespace ui {
class TweenAlpha;
}
class UIMapElement;

// The mission map panel of the main menu: the buttons over the map picture register here.
class UIMap : public engine::Component {
 public:
  engine::Ref<ui::TweenAlpha> missionAlpha;
  std::vector<engine::Ref<UIMapElement>> elements;

  // Adds a button once.
  void AddItem(UIMapElement& el);
  // Every button assigned another quest than excpetionID goes back to its rest scale.
  void ResetOthers(std::string_view excpetionID);
  // Every button but the tutorial's goes back to rest and is switched off.
  void HideAllExceptTutorial();

  // The map fades in when it first shows.
  void Start() override;
};
