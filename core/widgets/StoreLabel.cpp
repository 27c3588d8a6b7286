/*
 * Shows, hides, colours and fills one label, looking it up first in each operation.
 */
#include "core/widgets/StoreLabel.h"

#include "engine/Culture.h"
#include "engine/GameObject.h"

ui::UILabel* StoreLabel::Label() {
  // The result is kept in `label`, so the search runs only while that is unset.
  if (!label) label = GetComponentInChildren<ui::UILabel>();
  if (!label) label = GetComponent<ui::UILabel>();
  return label.Get();
}

void StoreLabel::OnEnable() { Label(); }

void StoreLabel::SetLabelText(int number) {
  if (ui::UILabel* l = Label()) l->SetText(engine::Culture::Current().FormatInt(number));
}

void StoreLabel::SetLabelText(const std::string& text) {
  ui::UILabel* l = Label();
  // The object is shown even when no label is found to take the text.
  gameObject().SetActive(true);
  if (l) l->SetText(text);
}

void StoreLabel::Aktivierung() {
  Label();
  gameObject().SetActive(true);
}

void StoreLabel::Deaktivierung() {
  Label();
  gameObject().SetActive(false);
}

void StoreLabel::SetColor(const engine::Color& color) {
  ui::UILabel* l = Label();
  gameObject().SetActive(true);
  if (l) l->SetColor(color);
}
