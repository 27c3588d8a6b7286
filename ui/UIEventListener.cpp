/*
 * Routes touch messages by name to handlers that invoke the matching delegate with the object.
 */
#include "ui/UIEventListener.h"

#include "engine/GameObject.h"

namespace ui {

const engine::MessageTable* UIEventListener::Messages() const {
  // Built on the first call and shared by all listeners.
  static const auto table = engine::MessageTable::Of<UIEventListener>({
      {"OnClick", &UIEventListener::OnClick},
      {"OnPress", &UIEventListener::OnPress},
      {"OnSelect", &UIEventListener::OnSelect},
      {"OnHover", &UIEventListener::OnHover},
      {"OnDragStart", &UIEventListener::OnDragStart},
      {"OnDrag", &UIEventListener::OnDrag},
      {"OnDragEnd", &UIEventListener::OnDragEnd},
  });
  return &table;
}

UIEventListener& UIEventListener::Get(engine::GameObject& object) {
  // Reusing the listener lets all subscribers share one component per object.
  if (auto* listener = object.GetComponent<UIEventListener>()) return *listener;
  return object.AddComponent<UIEventListener>();
}

}  // namespace ui
