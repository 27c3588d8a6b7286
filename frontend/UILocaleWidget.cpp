/*
 * Turns a localisation key into label text: the key is trimmed, looked up, recased and written to
 * the label. Both engine callbacks take the same path, which reloads the table at most once for
 * each time the refresh flag is set.
 */
#include "frontend/UILocaleWidget.h"

#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "ui/UILabel.h"

#include <cctype>
#include <string_view>

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// the bytes of non-ASCII text can have.
char UpperInvariant(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

void UILocaleWidget::Start() { RefreshAndFill(); }

void UILocaleWidget::OnEnable() { RefreshAndFill(); }

void UILocaleWidget::RefreshAndFill() {
  if (refresh) {
    LocMan::Refresh();
    refresh = false;
  }
  Fill();
}

void UILocaleWidget::Fill() {
  if (!label) label = GetComponent<ui::UILabel>();
  ui::UILabel* target = label.Get();
  if (key.empty() || !target) return;
  std::string text = LocMan::Get(Trim(key));
  if (firstLetterCap) {
    if (!text.empty()) text[0] = UpperInvariant(text[0]);
  } else if (allCaps) {
    for (char& c : text) c = UpperInvariant(c);
  }
  target->SetText(text);
}
