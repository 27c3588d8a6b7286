#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

class FPSPlayer;
class FPSRigidBodyWalker;

// Plays one step sound chosen by the ground's tag; the landing clip by tag.
class Footsteps : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<engine::Transform> cameraTransform;
  std::string materialType;  // the ground's tag, written by the walker
  float volumeAmt = 1.0f;
  std::string footStepClip;
  float dirtStepVol = 1, woodStepVol = 1, metalStepVol = 1, waterSoundVol = 1, climbSoundVol = 1, stoneStepVol = 1,
        proneStepVol = 1;
  std::vector<std::string> dirtSteps, woodSteps, metalSteps, waterSounds, climbSounds, stoneSteps, proneSteps;
  std::string dirtLand, metalLand, woodLand, waterLand, stoneLand;

  void Init();
  void FootstepSfx();
  // The landing clip for a ground tag ("Water", "Dirt", "Wood", "Metal", "Stone"; anything else
  // lands on dirt); empty when that clip is not set.
  std::string LandingClip(const std::string& tag) const;
};
