#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Delegate.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class UIScrollView;

// On the content of a scroll view (its grid): brings the child nearest the centre of the
// region shown to that centre, when asked and after every drag.
class UICenterOnChild : public engine::Component {
 public:
  Delegate<engine::GameObject&> onCenter;

  engine::GameObject* centeredObject() const { return centered_.Get(); }
  UIScrollView* scrollView();

  void Recenter();
  void CenterOn(engine::Transform& target);

  void Start() override;

 private:
  engine::Ref<UIScrollView> scrollView_;
  engine::Ref<engine::GameObject> centered_;
  bool hooked_ = false;
};

}  // namespace ui
