#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace ui {
class UILabel;
}

// Fills a label with the localised text of a key when it starts and whenever it is enabled.
class UILocaleWidget : public engine::Component {
 public:
  std::string key;
  // The label to fill; the component's own label when unset.
  engine::Ref<ui::UILabel> label;
  bool allCaps = false;
  // Wins over allCaps: "play now" reads "Play now".
  bool firstLetterCap = false;
  // Reload the localisation table once before filling.
  bool refresh = false;

  void Fill();

  void Start() override;
  void OnEnable() override;

 private:
  void RefreshAndFill();
};
