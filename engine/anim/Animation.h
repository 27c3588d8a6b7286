#pragma once

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationRecord.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipPlayer.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The legacy clip player: named clips with their own speed and time, played, stopped, rewound
// and cross-faded by name. Clips advance after every Update (in LateUpdate) by the scaled frame
// time. A clip name the player does not hold is reported in the log and changes nothing.
class Animation final : public Component {
 public:
  AnimationState& AddClip(AnimationClip clip);
  void RemoveClip(std::string_view name);
  int GetClipCount() const { return player_.clipCount(); }

  // The clip played by Play() and, with playAutomatically, when the component is enabled.
  const std::string& clip() const { return defaultClip_; }
  void SetClip(std::string name) { defaultClip_ = std::move(name); }
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

  // The state of a clip, or nullptr (with a warning) when there is none of that name.
  AnimationState* operator[](std::string_view name);
  AnimationState* State(std::string_view name) { return (*this)[name]; }

  bool Play();
  bool Play(std::string_view name);
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  void Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const { return player_.IsPlaying(name); }
  bool isPlaying() const { return player_.isPlaying(); }

  // Advances every playing clip by deltaTime seconds; LateUpdate calls it with the frame's time.
  void Advance(float deltaTime) { player_.Advance(deltaTime); }

  void OnEnable() override;
  void LateUpdate() override;

  // What the clip players of this engine were asked, oldest first (the newest few thousand).
  static std::vector<AnimationRecord> Records();
  static void ClearRecords();

 private:
  void Missing(std::string_view name) const;
  void Record(AnimationRecordKind kind, std::string_view name);
  ClipPlayer player_;
  std::string defaultClip_;
  bool playAutomatically_ = true;
};

}  // namespace engine
