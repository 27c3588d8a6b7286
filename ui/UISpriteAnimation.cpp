/*
 * Steps a sprite through a list of atlas sprite names over time. Start builds the list, Update
 * turns elapsed time into frame steps, and ShowFrame puts the current name on the sprite.
 */
#include "ui/UISpriteAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/UIAtlas.h"
#include "ui/UISprite.h"

namespace ui {

void UISpriteAnimation::Start() { RebuildSpriteList(); }

void UISpriteAnimation::RebuildSpriteList() {
  frames_.clear();
  if (const UISprite* sprite = GetComponent<UISprite>(); sprite && sprite->atlas())
    frames_ = sprite->atlas()->GetListOfSprites(namePrefix);
  // A shorter list could leave the index past its end, where ShowFrame would read.
  if (index_ >= static_cast<int>(frames_.size())) index_ = 0;
}

void UISpriteAnimation::ResetToBeginning() {
  playing_ = true;
  index_ = 0;
  elapsed_ = 0.0f;
  ShowFrame();
}

void UISpriteAnimation::ShowFrame() {
  UISprite* sprite = GetComponent<UISprite>();
  if (!sprite || frames_.empty()) return;
  sprite->SetSpriteName(frames_[static_cast<std::size_t>(index_)]);
  if (snap) sprite->MakePixelPerfect();
}

void UISpriteAnimation::Update() {
  if (!playing_ || frames_.size() < 2 || framesPerSecond <= 0) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float rate = 1.0f / static_cast<float>(framesPerSecond);
  // At 10 frames per second, 0.25 s advances two frames and carries 0.05 s over. Without loop, the
  // last frame stays and playback stops.
  while (elapsed_ >= rate && playing_) {
    elapsed_ -= rate;
    if (index_ + 1 < static_cast<int>(frames_.size())) {
      ++index_;
    } else if (loop) {
      index_ = 0;
    } else {
      playing_ = false;
    }
  }
  ShowFrame();
}

}  // namespace ui
