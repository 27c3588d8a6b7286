#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/UILabel.h"

#include <string>

// A small label of the store screens that can be shown, hidden, coloured and filled. It finds its
// label itself when none is set.
class StoreLabel : public engine::Component {
 public:
  engine::Ref<ui::UILabel> label;

  // The number as plain text; visibility stays as it is.
  void SetLabelText(int number);
  // Shows the object.
  void SetLabelText(const std::string& text);
  void Aktivierung();
  void Deaktivierung();
  void SetColor(const engine::Color& color);

  void OnEnable() override;

 private:
  ui::UILabel* Label();
};
