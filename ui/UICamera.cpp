/*
 * Turns presses, releases, clicks and drags on an object into named messages, and finds the object
 * under a screen point. Presses and releases go through PressAt, which applies the touch rules,
 * updates the shared TouchState and then notifies the object. Click, Drag and ClickAt are a press
 * followed by a release, with drag messages or a raycast added. A release becomes a click only if
 * the same object took the press, no drag came between and the object can still be touched.
 */
#include "ui/UICamera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"
#include "ui/UIRoot.h"
#include "ui/UIWidget.h"

#include <limits>

namespace ui {

namespace {

// A release clears `pressed`, while `selected` stays until another object is pressed. Each press
// resets `dragged`.
struct TouchState {
  engine::Vector2 screen{1280, 720};
  engine::Vector2 lastTouch{0, 0};
  engine::Ref<engine::GameObject> pressed;
  engine::Ref<engine::GameObject> selected;
  bool dragged = false;
};

// The touch state belongs to the current engine. Calls made with no current engine share one
// static state, whose values are not carried into an engine's own.
TouchState& State() {
  if (engine::Engine::HasCurrent()) return engine::Engine::Current().Service<TouchState>();
  static TouchState detached;
  return detached;
}

std::string Quote(const engine::GameObject& object) { return "'" + object.name() + "'"; }

// Without a root, world coordinates count as screen pixels, the same fallback Raycast uses in the
// other direction.
engine::Vector3 WorldToScreenVia(const engine::GameObject& object, const engine::Vector3& world) {
  if (const UIRoot* root = UIRoot::Find(object)) {
    const engine::Vector2 s = root->WorldToScreen(world);
    return {s.x, s.y, 0};
  }
  return world;
}

// Pressing the object already selected sends nothing. Otherwise the new selection is stored before
// either message, so handlers that ask selectedObject() see the new object, and the old one is
// told first.
void Select(engine::GameObject* object) {
  TouchState& s = State();
  engine::GameObject* previous = s.selected.Get();
  if (previous == object) return;
  s.selected.Reset(object);
  if (previous) UICamera::Notify(*previous, "OnSelect", false);
  if (object) UICamera::Notify(*object, "OnSelect", true);
}

TouchResult PressAt(engine::GameObject& object, bool pressed, const engine::Vector2* screen);

}  // namespace

engine::Vector2 UICamera::screenSize() { return State().screen; }
void UICamera::SetScreenSize(const engine::Vector2& pixels) { State().screen = pixels; }
engine::Vector2 UICamera::lastTouchPosition() { return State().lastTouch; }
void UICamera::SetLastTouchPosition(const engine::Vector2& screen) { State().lastTouch = screen; }
engine::GameObject* UICamera::pressedObject() { return State().pressed.Get(); }
engine::GameObject* UICamera::selectedObject() { return State().selected.Get(); }

// The first rule that fails gives the reason. A single disabled button blocks the object, whereas
// one enabled collider among several is enough.
std::string UICamera::WhyNotTouchable(const engine::GameObject& object) {
  if (object.IsDestroyRequested()) return Quote(object) + " is being destroyed";
  if (!object.activeInHierarchy()) return Quote(object) + " is not active in the hierarchy";
  for (const UIButton* button : object.GetComponents<UIButton>())
    if (!button->enabled()) return Quote(object) + ": its button is disabled";
  const auto colliders = object.GetComponents<UIBoxCollider>();
  if (colliders.empty()) return Quote(object) + " has no box collider";
  for (const UIBoxCollider* c : colliders)
    if (c->enabled()) return {};
  return Quote(object) + ": its box collider is disabled";
}

// An inactive object or one being destroyed is skipped silently, and having no component that
// answers the message is no error.
void UICamera::Notify(engine::GameObject& object, std::string_view message, const engine::MessageArg& arg) {
  if (!object.activeInHierarchy() || object.IsDestroyRequested()) return;
  object.SendMessage(message, arg, engine::SendMessageOptions::DontRequireReceiver);
}

TouchResult UICamera::Press(engine::GameObject& object, bool pressed) { return PressAt(object, pressed, nullptr); }

namespace {

// A null `screen` means the touch lands where the object appears. On a press the state is written
// before the messages go out, so an OnPress handler already sees this touch in pressedObject() and
// lastTouchPosition().
TouchResult PressAt(engine::GameObject& object, bool pressed, const engine::Vector2* screen) {
  TouchState& s = State();
  if (pressed) {
    if (std::string why = UICamera::WhyNotTouchable(object); !why.empty()) return {false, std::move(why)};
    s.lastTouch = screen ? *screen : UICamera::ScreenPositionOf(object);
    s.pressed.Reset(&object);
    s.dragged = false;
    Select(&object);
    UICamera::Notify(object, "OnPress", true);
    return {true, {}};
  }
  // A release always reaches the object that took the press while it is active; it is a click
  // only when the touch rules still hold.
  const bool wasPressed = s.pressed.Get() == &object;
  // Releasing an object that did not take the press must pass the touch rules. It then gets
  // OnPress(false) but no click.
  if (!wasPressed) {
    if (std::string why = UICamera::WhyNotTouchable(object); !why.empty()) return {false, std::move(why)};
  }
  if (!object.activeInHierarchy()) return {false, Quote(object) + " is not active in the hierarchy"};
  // Cleared before the message, so a handler of OnPress(false) finds nothing held down.
  s.pressed.Reset();
  UICamera::Notify(object, "OnPress", false);
  if (wasPressed && !s.dragged) {
    // The rules are checked again because the OnPress(false) handler may have disabled the object.
    // The result is then a refusal, although the release itself was sent.
    if (std::string why = UICamera::WhyNotTouchable(object); !why.empty()) return {false, std::move(why)};
    UICamera::Notify(object, "OnClick");
  }
  return {true, {}};
}

}  // namespace

// The release decides the final result. If an OnPress(true) handler disables the button, the
// object still gets OnPress(false), but OnClick is withheld and the reason is returned.
TouchResult UICamera::Click(engine::GameObject& object) {
  if (std::string why = WhyNotTouchable(object); !why.empty()) return {false, std::move(why)};
  if (TouchResult r = Press(object, true); !r) return r;
  return Press(object, false);
}

TouchResult UICamera::Drag(engine::GameObject& object, const engine::Vector2& delta) {
  if (TouchResult r = Press(object, true); !r) return r;
  TouchState& s = State();
  // Must follow the press, which resets the flag; it keeps the release below from becoming a
  // click.
  s.dragged = true;
  Notify(object, "OnDragStart");
  Notify(object, "OnDrag", delta);
  Notify(object, "OnDragEnd");
  // The touch ends where the finger was dragged to.
  const UIRoot* root = UIRoot::Find(object);
  // Worked out from the press point and stored only after the release, so handlers of the release
  // still read the press point. Without a root, a press at (100, 100) dragged by (0, 50) ends at
  // (100, 150).
  const engine::Vector2 end = s.lastTouch + delta * (root ? root->pixelSizeAdjustment() : 1.0f);
  TouchResult r = Press(object, false);
  s.lastTouch = end;
  return r;
}

// The raycast is done once, so the release goes to the object that took the press even if a
// handler moves it away from the point.
TouchResult UICamera::ClickAt(const engine::Vector2& screen) {
  engine::GameObject* hit = Raycast(screen);
  if (!hit) return {false, "nothing touchable at that point"};
  if (TouchResult r = PressAt(*hit, true, &screen); !r) return r;
  return PressAt(*hit, false, &screen);
}

engine::GameObject* UICamera::Raycast(const engine::Vector2& screen) {
  engine::GameObject* best = nullptr;
  long long bestKey = std::numeric_limits<long long>::min();
  for (UIBoxCollider* box : engine::FindObjectsOfType<UIBoxCollider>()) {
    engine::GameObject& g = box->gameObject();
    if (!WhyNotTouchable(g).empty()) continue;
    const UIRoot* root = UIRoot::Find(g);
    const engine::Vector3 world = root ? root->ScreenToWorld(screen) : engine::Vector3(screen.x, screen.y, 0);
    // The point is brought into the object's own space, so the box is tested with the object's
    // position, rotation and scale applied.
    const engine::Vector3 local = g.transform().InverseTransformPoint(world);
    if (!box->ContainsLocal({local.x, local.y})) continue;
    const UIPanel* panel = g.GetComponentInParent<UIPanel>(true);
    const UIWidget* widget = g.GetComponent<UIWidget>();
    if (!widget) widget = g.GetComponentInChildren<UIWidget>();
    // Panel depth outweighs widget depth as long as widget depths stay well below a million: panel
    // 1 with widget 5 gives 1000005 and beats panel 0 with widget 999. A missing panel or widget
    // counts as depth 0.
    const long long key = (panel ? panel->depth() : 0) * 1000000LL + (widget ? widget->depth() : 0);
    // On equal keys the box found later wins.
    if (!best || key >= bestKey) {
      best = &g;
      bestKey = key;
    }
  }
  return best;
}

engine::Vector2 UICamera::ScreenPositionOf(const engine::GameObject& object) {
  const engine::Transform& t = object.transform();
  engine::Vector3 local{0, 0, 0};
  // The collider's centre comes first, since that is what a touch must hit; then the centre of the
  // widget's rectangle, which need not be the object's origin.
  if (const auto* box = object.GetComponent<UIBoxCollider>()) {
    local = box->center;
  } else if (const auto* widget = object.GetComponent<UIWidget>()) {
    const engine::Vector2 c = widget->localRect().center();
    local = {c.x, c.y, 0};
  }
  const engine::Vector3 s = WorldToScreenVia(object, t.TransformPoint(local));
  return {s.x, s.y};
}

}  // namespace ui
