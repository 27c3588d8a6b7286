/*
 * Copies PlayBackSpeed into the particle systems it finds on enable; later changes wait for the
 * next enable.
 */
#include "core/settings/ParticleEffectSettings.h"

#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"

void ParticleEffectSettings::OnEnable() {
  for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>())
    system->main().simulationSpeed = PlayBackSpeed;
}
