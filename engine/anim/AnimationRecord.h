#pragma once

#include <string>

namespace engine {

enum class AnimationRecordKind { Play, CrossFade, Stop, Rewind };

// One clip started, faded in, stopped or rewound on a legacy Animation. Headless runs draw
// nothing, so these are what tests and bots read to know which clip plays and when.
struct AnimationRecord {
  AnimationRecordKind kind = AnimationRecordKind::Play;
  std::string object;  // the animated object's name
  std::string clip;
  float speed = 1.0f;  // the clip's speed when it was asked
  float time = 0.0f;   // scaled engine time
};

}  // namespace engine
