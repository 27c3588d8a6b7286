/*
 * Switches a menu button's glow on or off and sets its size and speed, looking the particle system
 * up when the reference is still empty.
 */
#include "missions/map/UIMapButtonParticle.h"

#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"

void UIMapButtonParticle::Start() {
  // This check comes before the glow is touched, so a button whose reward was received is switched
  // off without its effect ever starting.
  if (gameObject().name() == LIKE_BUTTON && SaveManager::GetBool(SaveManager::SaveSettings::LIEK_REWARD_RECEIVED, false)) {
    gameObject().SetActive(false);
    return;
  }
  InitParticle();
  if (AutoEnableEffect) SetParticleEffect(true);
}

void UIMapButtonParticle::InitParticle() { particle = GetComponentInChildren<engine::ParticleSystem>(true); }

void UIMapButtonParticle::SetParticleEffect(bool enabled) {
  if (!particle) InitParticle();
  engine::ParticleSystem* system = particle.Get();
  if (!system) return;
  system->gameObject().SetActive(enabled);
  // Nothing is drawn headless, so there is no render queue to lift above the menu.
  system->main().startSize = START_SIZE;
  system->main().simulationSpeed = SIMULATION_SPEED;
  if (enabled) system->Play();
}
