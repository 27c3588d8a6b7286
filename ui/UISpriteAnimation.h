#pragma once

#include "engine/Component.h"

#include <string>
#include <vector>

namespace ui {

// Flips the sprite on its object through the atlas's sprites whose names start with
// namePrefix, in name order, at framesPerSecond (unscaled time).
class UISpriteAnimation : public engine::Component {
 public:
  int framesPerSecond = 30;
  std::string namePrefix;
  bool loop = true;
  bool snap = true;  // each frame takes its sprite's own size

  bool isPlaying() const { return playing_; }
  int frameIndex() const { return index_; }
  const std::vector<std::string>& frames() const { return frames_; }

  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // The first frame again, playing.
  void ResetToBeginning();
  // Reads the frame list again (after namePrefix or the atlas changed).
  void RebuildSpriteList();

  void Start() override;
  void Update() override;

 private:
  void ShowFrame();

  std::vector<std::string> frames_;
  int index_ = 0;
  float elapsed_ = 0.0f;
  bool playing_ = true;
};

}  // namespace ui
