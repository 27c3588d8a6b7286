#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/TweenAlpha.h"
#include "ui/UIGrid.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

#include <string_view>

// Base of the scrolling list panels built from a template row. A derived panel fills its list
// with BeforeAdd, then one AddItem per entry (filled by the panel), then AfterAdd, also when the
// list is empty; derived panels that handle enabling and disabling call these versions too.
class UIBaseStore : public engine::Component {
 public:
  engine::Ref<ui::TweenAlpha> Alpha;  // looked up on first use
  engine::Ref<ui::UIGrid> grid;       // found on enable when not set
  engine::Ref<ui::UIScrollView> scrl;
  engine::Ref<ui::UIPanel> panel;
  engine::Ref<engine::GameObject> baseItem;  // the template row, hidden outside of filling
  bool IsActive = false;

  void AlphaTweenPanel();
  // Shows the panel and the template row and puts the template into the grid.
  void BeforeAdd();
  // Takes the template out of the grid, hides it and recentres the list 0.4 s later.
  void AfterAdd();
  // Only while the panel is active: after the delay, lays the grid out again and scrolls back to
  // the start.
  void RecenterGrid(float delaySeconds);
  // Destroys every row below the panel but the one named templateName.
  void ClearScrollView(std::string_view templateName);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // A copy of the template row beside it (in the grid while filling); nullptr, with a warning,
  // when the row cannot be copied.
  engine::GameObject* AddItem();
  // A new row beside the template, shown: made from the registered template of that name, or a
  // copy of the template row when the name is empty or unknown.
  engine::GameObject* AddRow(std::string_view templateName);
  // Puts the template row back into the grid once the rows around it are gone.
  void ReturnTemplateToGrid();

 private:
  engine::Routine Recenter(float delaySeconds);
};
