/*
 * Picks a random clip from the set that fits the player's posture and surroundings and plays it at
 * the camera's position. Init copies the camera and walker references from the player, and
 * FootstepSfx stays silent until both are set. The ground's tag decides the sound only once prone,
 * climbing and water have been ruled out.
 */
#include "player/body/Footsteps.h"

#include "core/SoundManagerWrapper.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/manager/PlayerManager.h"

void Footsteps::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  if (FPSPlayerComponent) {
    cameraTransform = FPSPlayerComponent->MainCamTransform;
    FPSWalkerComponent = FPSPlayerComponent->FPSWalkerComponent;
  }
}

std::string Footsteps::LandingClip(const std::string& tag) const {
  if (tag == "Water") return waterLand;
  if (tag == "Wood") return woodLand;
  if (tag == "Metal") return metalLand;
  if (tag == "Stone") return stoneLand;
  return dirtLand;
}

void Footsteps::FootstepSfx() {
  const FPSRigidBodyWalker* walker = FPSWalkerComponent.Get();
  if (!walker || !cameraTransform) return;
  const auto play = [&](const std::vector<std::string>& clips, float volume) {
    // An empty set returns before the draw, since there would be no valid index to read.
    if (clips.empty()) return;
    footStepClip = clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    SoundManagerWrapper::PlaySoundAtVector(footStepClip, cameraTransform->position(), volume * volumeAmt);
  };
  if (walker->state.prone) return play(proneSteps, proneStepVol);
  if (walker->climbing) return play(climbSounds, climbSoundVol);
  if (walker->state.inWater) return play(waterSounds, waterSoundVol);
  // Steps on foot need ground contact and 0.3 s since the landing: after landing at 10.0 they stay
  // mute until 10.3. The three cases above have returned by now, so this wait does not hold them
  // back.
  if (!walker->grounded || engine::Time::time() - walker->landStartTime() < 0.3f) return;
  if (materialType == "Wood") return play(woodSteps, woodStepVol);
  if (materialType == "Metal") return play(metalSteps, metalStepVol);
  if (materialType == "Stone") return play(stoneSteps, stoneStepVol);
  play(dirtSteps, dirtStepVol);
}
