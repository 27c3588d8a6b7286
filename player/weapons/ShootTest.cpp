/*
 * Loops a mock shot while fireWeapon stays true, started by Start or through the Fire message;
 * clearing the flag ends the loop at its next check.
 */
#include "player/weapons/ShootTest.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"

const engine::MessageTable* ShootTest::Messages() const {
  static const auto table = engine::MessageTable::Of<ShootTest>({{"Fire", &ShootTest::Fire}});
  return &table;
}

void ShootTest::Start() {
  if (fireWeapon) StartCoroutine(Fire());
}

engine::Routine ShootTest::Fire() {
  while (fireWeapon) {
    if (fireRate <= 0.2f && particleMuzzle) particleMuzzle->Play();
    co_await engine::WaitForSeconds(fireRate);
    if (fireRate > 0.1f && particleMuzzle) particleMuzzle->Play();
    if (audioSource) {
      const float scale = engine::Time::timeScale();
      audioSource->SetPitch(engine::Random::Range(0.96f * scale, scale));
      audioSource->PlayOneShot(audioSource->clip(), 0.9f);
    }
    if (particleMuzzle) {
      // A rate of 0.5 shows the particles for 0.15 s and so repeats every 0.65 s; at 0.2 or less
      // they stop in the same pass as the sound.
      if (fireRate > 0.2f) {
        co_await engine::WaitForSeconds(0.15f);
        if (particleMuzzle) particleMuzzle->Stop();
      } else {
        particleMuzzle->Stop();
      }
    }
  }
}
