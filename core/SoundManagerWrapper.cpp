/*
 * Forwards sound requests to the engine's audio manager by clip-group name and keeps no state. The
 * click and back sounds share one clip and differ in volume alone, 0.9 against 1.0.
 */
#include "core/SoundManagerWrapper.h"

#include "engine/audio/AudioManager.h"

void SoundManagerWrapper::PlayClickSound() { PlaySound(SHOTGUN_UI_CLICK, 0.9f); }

void SoundManagerWrapper::PlayBackSound() { PlaySound(SHOTGUN_UI_CLICK, 1.0f); }

void SoundManagerWrapper::PlaySound(std::string_view name, float volume) {
  engine::AudioManager::PlaySound(name, volume);
}

void SoundManagerWrapper::PlaySound(std::string_view name, float volume, float pitch) {
  engine::AudioManager::PlaySound(name, volume, pitch);
}

void SoundManagerWrapper::PlaySoundAtVector(std::string_view name, const engine::Vector3& position, float volume) {
  engine::AudioManager::PlaySoundAtPosition(name, position, volume);
}

void SoundManagerWrapper::StopSound(std::string_view name) { engine::AudioManager::StopSound(name); }
