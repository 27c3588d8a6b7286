#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "ui/Delegate.h"
#include "ui/UITweener.h"

#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace ui {

// Plays the tweens of a target object (of one tween group) when this object is clicked or
// pressed, or when Play is called.
class UIPlayTween : public engine::Component {
 public:
  enum class Trigger { OnClick, OnPress, OnRelease, Manual };
  enum class EnableCondition { DoNothing, EnableThenPlay };
  enum class DisableCondition { DoNotDisable, DisableAfterForward, DisableAfterReverse };

  engine::Ref<engine::GameObject> tweenTarget;  // this object when empty
  int tweenGroup = 0;
  Trigger trigger = Trigger::OnClick;
  UITweener::Direction playDirection = UITweener::Direction::Forward;
  bool resetOnPlay = false;
  bool includeChildren = false;
  EnableCondition ifDisabledOnPlay = EnableCondition::DoNothing;
  DisableCondition disableWhenFinished = DisableCondition::DoNotDisable;
  Delegate<> onFinished;  // once every tween it started has finished

  void Play(bool forward = true);

  void OnClick();
  void OnPress(bool pressed);
  const engine::MessageTable* Messages() const override;

 private:
  void TweenFinished();

  std::vector<std::pair<engine::Ref<UITweener>, int>> hooks_;  // finished callbacks added by Play
  int running_ = 0;
  bool lastForward_ = true;
};

}  // namespace ui
