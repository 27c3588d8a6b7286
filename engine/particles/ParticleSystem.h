#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/particles/ParticleRecord.h"

#include <vector>

namespace engine {

// A particle effect's timing and settings; nothing is simulated or drawn. It plays for its
// duration (for ever when it loops) at its simulation speed in scaled time. Play, Stop, Pause and
// Clear act on the system and, unless told otherwise, on the systems of the active objects below
// it; each call is recorded with the system's pose and settings.
class ParticleSystem final : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;  // seconds
    bool loop = true;
    float simulationSpeed = 1.0f;
    Color startColor = Color::White();
    float startSize = 1.0f;
    bool playOnAwake = true;  // plays whenever its object becomes active
  };
  struct EmissionModule {
    bool enabled = true;
  };

  MainModule& main() { return main_; }
  const MainModule& main() const { return main_; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }

  void Play(bool withChildren = true);  // restarts a stopped system, resumes a paused one
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_; }
  bool isEmitting() const { return isPlaying() && emission_.enabled; }
  float time() const { return time_; }
  // Still playing (or paused mid-way), itself or any system below it.
  bool IsAlive(bool withChildren = true) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The records of the current engine, oldest first.
  static std::vector<ParticleRecord> Records();
  static void ClearRecords();

 private:
  enum class Op { Play, Stop, Pause, Clear };
  std::vector<ParticleSystem*> Family(bool withChildren) const;
  void Apply(Op op, bool withChildren);
  void ApplySelf(Op op);
  void Record(ParticleRecordKind kind) const;

  MainModule main_;
  EmissionModule emission_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
};

}  // namespace engine
