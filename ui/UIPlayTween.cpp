/*
 * Starts the matching tweens on a target object and reports when they are done. A click or press
 * message leads to Play if it fits the trigger. Play picks the direction, starts the tweens and
 * hooks TweenFinished onto each; TweenFinished counts them down through running_, then may
 * deactivate the target and invokes onFinished.
 */
#include "ui/UIPlayTween.h"

#include "engine/GameObject.h"

#include <vector>

namespace ui {

const engine::MessageTable* UIPlayTween::Messages() const {
  static const auto table = engine::MessageTable::Of<UIPlayTween>({
      {"OnClick", &UIPlayTween::OnClick},
      {"OnPress", &UIPlayTween::OnPress},
  });
  return &table;
}

void UIPlayTween::OnClick() {
  if (enabled() && trigger == Trigger::OnClick) Play(true);
}

void UIPlayTween::OnPress(bool pressed) {
  if (!enabled()) return;
  if ((pressed && trigger == Trigger::OnPress) || (!pressed && trigger == Trigger::OnRelease)) Play(true);
}

void UIPlayTween::Play(bool forward) {
  engine::GameObject* target = tweenTarget.Get();
  if (!target) target = &gameObject();
  if (!target->activeInHierarchy()) {
    // Leaves before any state changes, so the hooks and count of an earlier run stay in force.
    if (ifDisabledOnPlay != EnableCondition::EnableThenPlay) return;
    target->SetActive(true);
  }
  const std::vector<UITweener*> tweens =
      includeChildren ? target->GetComponentsInChildren<UITweener>(true) : target->GetComponents<UITweener>();
  // Outside Toggle, two reversals cancel out: Reverse with forward false plays forward, Reverse
  // with forward true plays backward.
  const bool playForward = playDirection == UITweener::Direction::Toggle
                               ? forward
                               : (playDirection == UITweener::Direction::Forward) == forward;
  lastForward_ = playForward;
  // Callbacks of an earlier run must go before new ones are added, or they would count down the
  // new run too early.
  running_ = 0;
  for (auto& [tween, id] : hooks_)
    if (UITweener* t = tween.Get()) t->onFinished.Remove(id);
  hooks_.clear();
  engine::Ref<UIPlayTween> self(this);
  for (UITweener* tween : tweens) {
    if (tween->tweenGroup != tweenGroup) continue;
    if (playDirection == UITweener::Direction::Toggle) {
      tween->Toggle();
    } else {
      if (resetOnPlay) {
        // Restart from the beginning of the direction about to play.
        tween->Play(playForward);
        tween->ResetToBeginning();
      }
      tween->Play(playForward);
    }
    ++running_;
    // The Ref is resolved when the tween finishes, so a tween that outlives this component calls
    // nothing.
    const int id = tween->onFinished.Add([self]() {
      if (UIPlayTween* p = self.Get()) p->TweenFinished();
    });
    hooks_.emplace_back(engine::Ref<UITweener>(tween), id);
  }
}

void UIPlayTween::TweenFinished() {
  if (running_ <= 0 || --running_ > 0) return;
  engine::GameObject* target = tweenTarget.Get();
  if (!target) target = &gameObject();
  // The target is deactivated first, so onFinished listeners already see it inactive.
  if ((disableWhenFinished == DisableCondition::DisableAfterForward && lastForward_) ||
      (disableWhenFinished == DisableCondition::DisableAfterReverse && !lastForward_))
    target->SetActive(false);
  onFinished.Invoke();
}

}  // namespace ui
