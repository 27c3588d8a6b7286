/*
 * Runs a timed alpha fade: FadeTo stores the end points, Update interpolates between them on
 * unscaled time, and Finish snaps to the target and fires onFinished.
 */
#include "ui/ScreenFader.h"

#include "engine/Math.h"
#include "engine/Time.h"

namespace ui {

ScreenFader::ScreenFader() { SetColor(engine::Color(0, 0, 0, 0)); }

void ScreenFader::FadeIn(float seconds) { FadeTo(1.0f, seconds); }
void ScreenFader::FadeOut(float seconds) { FadeTo(0.0f, seconds); }

void ScreenFader::FadeTo(float alpha, float seconds) {
  fromAlpha_ = this->alpha();
  toAlpha_ = alpha;
  seconds_ = seconds;
  elapsed_ = 0.0f;
  fading_ = true;
  if (seconds <= 0.0f) Finish();
}

void ScreenFader::Finish() {
  if (!fading_) return;
  // Cleared before the callback, so a handler can start the next fade from onFinished without it
  // being cancelled here.
  fading_ = false;
  SetAlpha(toAlpha_);
  onFinished.Invoke();
}

void ScreenFader::Update() {
  if (!fading_) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  if (elapsed_ >= seconds_ - 1e-5f) {
    Finish();
    return;
  }
  SetAlpha(engine::Mathf::Lerp(fromAlpha_, toAlpha_, elapsed_ / seconds_));
}

}  // namespace ui
