/*
 * Turns names into objects and forwards touches, typing and queries to the UI classes. Lookup
 * failures come back as results, a refusal with its reason, false or nullopt, so a script can go
 * on or report them. SettleTweens saves waiting for animations by ending them at once.
 */
#include "ui/UiDriver.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TestDriver.h"
#include "ui/ScreenFader.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UITweener.h"
#include "ui/UIWidget.h"
#include "ui/ValueTween.h"

namespace ui {

UiDriver::UiDriver(engine::TestDriver& driver) : driver_(driver) {}

engine::GameObject* UiDriver::Find(std::string_view nameOrPath) const { return driver_.Find(nameOrPath); }

std::string UiDriver::Missing(std::string_view nameOrPath) { return "no object named '" + std::string(nameOrPath) + "'"; }

TouchResult UiDriver::Click(std::string_view nameOrPath) {
  engine::GameObject* g = Find(nameOrPath);
  if (!g) return {false, Missing(nameOrPath)};
  return UICamera::Click(*g);
}

TouchResult UiDriver::Press(std::string_view nameOrPath, bool pressed) {
  engine::GameObject* g = Find(nameOrPath);
  if (!g) return {false, Missing(nameOrPath)};
  return UICamera::Press(*g, pressed);
}

TouchResult UiDriver::Drag(std::string_view nameOrPath, const engine::Vector2& delta) {
  engine::GameObject* g = Find(nameOrPath);
  if (!g) return {false, Missing(nameOrPath)};
  return UICamera::Drag(*g, delta);
}

TouchResult UiDriver::ClickText(std::string_view labelNameOrPath, std::string_view text) {
  engine::GameObject* g = Find(labelNameOrPath);
  if (!g) return {false, Missing(labelNameOrPath)};
  const UILabel* label = g->GetComponent<UILabel>();
  if (!label) return {false, "'" + g->name() + "' has no label"};
  const auto local = label->LocalPositionOf(text);
  if (!local) return {false, "'" + g->name() + "' does not show '" + std::string(text) + "'"};
  // The text position goes from the label's local space to world and then to screen. Without a
  // UIRoot, world x and y are used as screen coordinates.
  const engine::Vector3 world = g->transform().TransformPoint({local->x, local->y, 0});
  const UIRoot* root = UIRoot::Find(*g);
  const engine::Vector2 screen = root ? root->WorldToScreen(world) : engine::Vector2(world.x, world.y);
  // Asked before the press so that a refusal returns its reason before the touch begins.
  if (std::string why = UICamera::WhyNotTouchable(*g); !why.empty()) return {false, std::move(why)};
  if (TouchResult r = UICamera::Press(*g, true); !r) return r;
  UICamera::SetLastTouchPosition(screen);
  // The press placed the touch at the collider's centre; the release and click see the text's.
  return UICamera::Press(*g, false);
}

TouchResult UiDriver::ClickAt(const engine::Vector2& screen) { return UICamera::ClickAt(screen); }

bool UiDriver::Type(std::string_view inputNameOrPath, std::string text) {
  engine::GameObject* g = Find(inputNameOrPath);
  // A missing object and an object without an input field end in the same warning and false.
  UIInput* input = g ? g->GetComponent<UIInput>() : nullptr;
  if (!input) {
    engine::Log::Warning("UiDriver.Type: no input field '" + std::string(inputNameOrPath) + "'");
    return false;
  }
  // The value is replaced in one call, not key by key, and is not submitted; that takes a separate
  // call to Submit.
  input->SetValue(std::move(text));
  return true;
}

bool UiDriver::Submit(std::string_view inputNameOrPath) {
  engine::GameObject* g = Find(inputNameOrPath);
  UIInput* input = g ? g->GetComponent<UIInput>() : nullptr;
  if (!input) {
    engine::Log::Warning("UiDriver.Submit: no input field '" + std::string(inputNameOrPath) + "'");
    return false;
  }
  input->Submit();
  return true;
}

std::optional<std::string> UiDriver::LabelText(std::string_view nameOrPath) const {
  const engine::GameObject* g = Find(nameOrPath);
  const UILabel* label = g ? g->GetComponent<UILabel>() : nullptr;
  // nullopt means no object or no label; a label with no text gives an empty string instead.
  if (!label) return std::nullopt;
  return label->plainText();
}

bool UiDriver::IsShown(std::string_view nameOrPath) const {
  const engine::GameObject* g = Find(nameOrPath);
  // An object without a widget of its own is judged by the widgets and panels above it. Unlike
  // UIWidget::isVisible, this does not look at whether the widget is enabled.
  return g && g->activeInHierarchy() && UIWidget::CumulativeAlpha(*g) > 0.001f;
}

int UiDriver::SettleTweens() {
  int ended = 0;
  // The cap makes the call return even when finished events keep starting tweens in a circle; some
  // may then still be running.
  for (int round = 0; round < 100; ++round) {
    int now = 0;
    for (UITweener* t : engine::FindObjectsOfType<UITweener>()) {
      // Finish does nothing on Loop and PingPong tweens, so counting them would keep every round
      // busy up to the cap. The enabled check is made just before each Finish because an earlier
      // callback in this loop may have stopped the tween.
      if (t->style != UITweener::Style::Once || !t->isActiveAndEnabled()) continue;
      t->Finish();
      ++now;
    }
    for (ValueTween* t : engine::FindObjectsOfType<ValueTween>()) {
      if (t->isDone()) continue;
      t->Finish();
      ++now;
    }
    for (ScreenFader* f : engine::FindObjectsOfType<ScreenFader>()) {
      if (!f->isFading()) continue;
      f->Finish();
      ++now;
    }
    // A round that ends nothing proves that all is settled. If 3 tweens end in the first round and
    // 1 started by their events ends in the second, the third finds none and the result is 4.
    if (now == 0) break;
    ended += now;
  }
  return ended;
}

std::vector<FloatingTextRecord> UiDriver::FloatingTexts() const { return FloatingTextLog::All(); }

}  // namespace ui
