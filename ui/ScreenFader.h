#pragma once

#include "ui/Delegate.h"
#include "ui/UIWidget.h"

namespace ui {

// A cover over the whole screen (black, clear until faded in). FadeIn brings the cover up to
// opaque, FadeOut takes it away, each over a time in unscaled seconds; onFinished fires when a
// fade ends.
class ScreenFader : public UIWidget {
 public:
  ScreenFader();

  Delegate<> onFinished;

  void FadeIn(float seconds);
  void FadeOut(float seconds);
  bool isFading() const { return fading_; }
  // Ends the running fade now.
  void Finish();

  void Update() override;

 private:
  void FadeTo(float alpha, float seconds);

  bool fading_ = false;
  float fromAlpha_ = 0.0f;
  float toAlpha_ = 0.0f;
  float seconds_ = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace ui
