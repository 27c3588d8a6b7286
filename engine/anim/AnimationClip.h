#pragma once

#include <string>

namespace engine {

// How a legacy clip behaves at its ends. Default defers to the clip's own mode (Once when the
// clip has none either).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// A clip as content describes it: nothing is sampled headless, so a name and a length suffice.
struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  WrapMode wrapMode = WrapMode::Default;
};

}  // namespace engine
