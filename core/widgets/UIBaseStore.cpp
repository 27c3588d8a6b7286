/*
 * Fills a scrolling list by copying a template row and lays it out afterwards. New rows go under
 * whatever parent the template has at that moment, so BeforeAdd moves it into the grid and
 * AfterAdd takes it out again. AfterAdd also starts the delayed layout, which runs as a coroutine.
 */
#include "core/widgets/UIBaseStore.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "ui/UIDragScrollView.h"
#include "ui/UITools.h"

#include <vector>

namespace {
constexpr float kRecenterDelaySeconds = 0.4f;
}

void UIBaseStore::OnEnable() {
  if (!grid) grid = GetComponentInChildren<ui::UIGrid>(true);
  if (!scrl) scrl = GetComponentInChildren<ui::UIScrollView>(true);
  if (!panel) panel = GetComponentInChildren<ui::UIPanel>(true);
  IsActive = true;
}

void UIBaseStore::OnDisable() { IsActive = false; }

void UIBaseStore::AlphaTweenPanel() {
  if (!Alpha) Alpha = GetComponentInChildren<ui::TweenAlpha>(true);
  ui::TweenAlpha* fade = Alpha.Get();
  if (!fade) {
    engine::Log::Error(name() + " panel not found!");
    return;
  }
  // Rewinding first makes a repeated call play the whole fade again.
  fade->ResetToBeginning();
  fade->PlayForward();
}

void UIBaseStore::BeforeAdd() {
  gameObject().SetActive(true);
  engine::GameObject* row = baseItem.Get();
  if (!row) return;
  row->SetActive(true);
  if (grid) row->transform().SetParent(&grid->transform());
}

engine::GameObject* UIBaseStore::AddItem() {
  engine::GameObject* row = baseItem.Get();
  // Once AfterAdd has detached the template it has no parent, so no copy is made until BeforeAdd
  // or ReturnTemplateToGrid puts it back.
  engine::Transform* parent = row ? row->transform().parent() : nullptr;
  engine::GameObject* copy = parent ? ui::UITools::AddChild(parent->gameObject(), *row) : nullptr;
  if (!copy) engine::Log::Warning(name() + ": cannot copy the list's template row");
  return copy;
}

engine::GameObject* UIBaseStore::AddRow(std::string_view templateName) {
  engine::GameObject* row = baseItem.Get();
  engine::Transform* parent = row ? row->transform().parent() : nullptr;
  engine::GameObject* copy = nullptr;
  if (!templateName.empty() && parent) copy = ui::UITools::AddChild(parent->gameObject(), templateName);
  if (!copy) copy = AddItem();
  // A copy of a hidden template would start hidden too.
  if (copy) copy->SetActive(true);
  return copy;
}

void UIBaseStore::ReturnTemplateToGrid() {
  if (engine::GameObject* row = baseItem.Get())
    if (ui::UIGrid* g = grid.Get()) row->transform().SetParent(&g->transform());
}

void UIBaseStore::AfterAdd() {
  if (engine::GameObject* row = baseItem.Get()) {
    // Detaching keeps the template from taking a place in the grid's layout.
    row->transform().SetParent(nullptr);
    row->SetActive(false);
  }
  RecenterGrid(kRecenterDelaySeconds);
}

void UIBaseStore::RecenterGrid(float delaySeconds) {
  if (!gameObject().activeInHierarchy()) return;
  StartCoroutine(Recenter(delaySeconds));
}

engine::Routine UIBaseStore::Recenter(float delaySeconds) {
  co_await engine::WaitForSeconds(delaySeconds);
  // The references are checked after the wait because either widget may be gone by then.
  if (!grid || !scrl) co_return;
  // The grid is laid out first so that the scroll reset works with the rows' new places.
  grid->Reposition();
  scrl->ResetPosition();
}

void UIBaseStore::ClearScrollView(std::string_view templateName) {
  // Rows are recognised by their drag component; objects without one stay.
  for (ui::UIDragScrollView* row : GetComponentsInChildren<ui::UIDragScrollView>(true))
    if (row->name() != templateName) engine::Destroy(row->gameObject());
}
