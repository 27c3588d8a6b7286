/*
 * Holds a field's value, cuts it to the character limit and keeps the label in step with value and
 * focus. Callbacks run with current() set to the field.
 */
#include "ui/UIInput.h"

#include "engine/GameObject.h"
#include "ui/UILabel.h"

namespace ui {

namespace {
// Each caller saves and restores the previous field, so callbacks may nest.
UIInput* g_current = nullptr;

// Cuts at a character (code point) limit without splitting a character.
std::string Limit(std::string text, int limit) {
  if (limit <= 0) return text;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. For "éa" (three
    // bytes) with limit 1, the cut falls at byte 2, leaving "é" whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count == limit) {
      text.resize(i);
      break;
    }
    ++count;
  }
  return text;
}
}  // namespace

UIInput* UIInput::current() { return g_current; }

const engine::MessageTable* UIInput::Messages() const {
  static const auto table = engine::MessageTable::Of<UIInput>({{"OnSelect", &UIInput::OnSelect}});
  return &table;
}

UILabel* UIInput::Label() {
  if (!label) label.Reset(GetComponentInChildren<UILabel>(true));
  return label.Get();
}

void UIInput::Start() { UpdateLabel(); }

void UIInput::SetValue(std::string text, bool notify) {
  text = Limit(std::move(text), characterLimit);
  // Compared after the cut: with limit 3, changing "abc" to "abcd" changes nothing and fires no
  // onChange.
  if (text == value_) return;
  value_ = std::move(text);
  UpdateLabel();
  if (notify) {
    UIInput* previous = g_current;
    g_current = this;
    onChange.Invoke();
    g_current = previous;
  }
}

void UIInput::Submit() {
  UIInput* previous = g_current;
  g_current = this;
  onSubmit.Invoke();
  g_current = previous;
}

void UIInput::RemoveFocus() {
  selected_ = false;
  UpdateLabel();
}

void UIInput::OnSelect(bool selected) {
  if (!enabled()) return;
  selected_ = selected;
  UpdateLabel();
}

void UIInput::UpdateLabel() {
  UILabel* l = Label();
  if (!l) return;
  // A selected empty field shows its empty value, not the default text.
  if (value_.empty() && !selected_) {
    l->SetSupportEncoding(true);
    l->SetText(defaultText);
  } else {
    l->SetSupportEncoding(false);
    l->SetText(value_);
  }
}

}  // namespace ui
