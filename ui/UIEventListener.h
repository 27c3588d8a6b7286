#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Delegate.h"

namespace engine {
class GameObject;
}

namespace ui {

// Turns an object's touch messages into callbacks, for code that listens to an object it does
// not own: UIEventListener::Get(obj).onClick.Add(...).
class UIEventListener : public engine::Component {
 public:
  Delegate<engine::GameObject&> onClick;
  Delegate<engine::GameObject&, bool> onPress;
  Delegate<engine::GameObject&, bool> onSelect;
  Delegate<engine::GameObject&, bool> onHover;
  Delegate<engine::GameObject&> onDragStart;
  Delegate<engine::GameObject&, engine::Vector2> onDrag;
  Delegate<engine::GameObject&> onDragEnd;

  // The object's listener, added when it has none.
  static UIEventListener& Get(engine::GameObject& object);

  void OnClick() { onClick.Invoke(gameObject()); }
  void OnPress(bool pressed) { onPress.Invoke(gameObject(), pressed); }
  void OnSelect(bool selected) { onSelect.Invoke(gameObject(), selected); }
  void OnHover(bool over) { onHover.Invoke(gameObject(), over); }
  void OnDragStart() { onDragStart.Invoke(gameObject()); }
  void OnDrag(engine::Vector2 delta) { onDrag.Invoke(gameObject(), delta); }
  void OnDragEnd() { onDragEnd.Invoke(gameObject()); }
  const engine::MessageTable* Messages() const override;
};

}  // namespace ui
