// The networked player's state stream and the replica avatar it drives: the owner's per-frame
// state, the 14-value record, the replica's fire loop, reload, throw and swing.
#include "multiplayer/player/RemotePlayer.h"

#include "core/SoundManagerWrapper.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/player/AvatarAim.h"
#include "multiplayer/player/AvatarRecoil.h"
#include "multiplayer/player/RemoteCharacterController.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/MissionSession.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"

#include <cmath>

using services::rooms::Value;
using services::rooms::Vec3;

namespace {

// Fills the caller's pointer even when the answer is false, and it may then be null, so callers
// touch it only after true.
bool StreamingNow(const NetworkManager*& network) {
  network = NetworkManager::Instance();
  return network && network->IsNetworkInitialized() && MissionSession::IsNetworkGame();
}

WeaponBehavior* LocalWeapon(const NetworkManager& network) {
  const PlayerWeapons* weapons = network.playerWeapons.Get();
  return weapons ? weapons->CurrentWeaponBehaviorComponent.Get() : nullptr;
}

// The animator is looked up on first need through Init and may still be missing afterwards, so
// every caller tests the result.
engine::Animator* AvatarAnimator(RemotePlayer& player) {
  RemoteCharacterController* ctrl = player.remoteCharCtrl.Get();
  if (!ctrl) return nullptr;
  if (!ctrl->animator) ctrl->Init();
  return ctrl->animator.Get();
}

// Null when the slot holds another type. The index itself is not checked, so the record's size has
// to be tested before the first use.
template <class T>
const T* As(const std::vector<Value>& stream, std::size_t index) {
  return std::get_if<T>(&stream[index]);
}

}  // namespace

// Both halves go by position: the order of the writes is the order of the reader's indices, the
// aim point for instance being fourth and so index 3. A value added, moved or retyped on one side
// has to change on the other and in STREAM_VALUES.
void RemotePlayer::OnQuellisSerializeView(bool writing, std::vector<Value>& stream) {
  if (writing) {
    if (!IsMine) return;
    const engine::Vector3 aimPoint = target ? target->position() : targetPos;
    stream.emplace_back(fireWeapon);
    stream.emplace_back(Health);
    stream.emplace_back(MaxHealth);
    stream.emplace_back(Vec3{aimPoint.x, aimPoint.y, aimPoint.z});
    // The casts fix the type stored in the Value. The reader asks for exactly std::int32_t, and a
    // count stored as another type would make it drop the whole record.
    stream.emplace_back(static_cast<std::int32_t>(Ping));
    stream.emplace_back(IsReady);
    stream.emplace_back(static_cast<std::int32_t>(Character));
    stream.emplace_back(static_cast<std::int32_t>(ScoreXP));
    stream.emplace_back(static_cast<std::int32_t>(Kills));
    stream.emplace_back(static_cast<std::int32_t>(Deaths));
    stream.emplace_back(static_cast<std::int32_t>(LVL));
    stream.emplace_back(curTeam);
    stream.emplace_back(CloudID);
    stream.emplace_back(countryIcon);
    return;
  }
  if (IsMine) return;
  // A record of another shape is not this player's: it is dropped whole.
  if (stream.size() < STREAM_VALUES) return;
  // Longer records pass the size test on purpose: the transform sync's values follow the first
  // STREAM_VALUES in the same stream.
  const bool* firing = As<bool>(stream, 0);
  const float* health = As<float>(stream, 1);
  const float* maxHealth = As<float>(stream, 2);
  const Vec3* aimPoint = As<Vec3>(stream, 3);
  const std::int32_t* ping = As<std::int32_t>(stream, 4);
  const bool* ready = As<bool>(stream, 5);
  const std::int32_t* character = As<std::int32_t>(stream, 6);
  const std::int32_t* score = As<std::int32_t>(stream, 7);
  const std::int32_t* kills = As<std::int32_t>(stream, 8);
  const std::int32_t* deaths = As<std::int32_t>(stream, 9);
  const std::int32_t* level = As<std::int32_t>(stream, 10);
  const std::uint8_t* team = As<std::uint8_t>(stream, 11);
  const std::string* cloudId = As<std::string>(stream, 12);
  const std::string* country = As<std::string>(stream, 13);
  // All slots are checked before the first field is assigned, so a record with one wrong type
  // changes nothing rather than leaving a half-updated player.
  if (!firing || !health || !maxHealth || !aimPoint || !ping || !ready || !character || !score || !kills || !deaths ||
      !level || !team || !cloudId || !country)
    return;
  // LateUpdate puts the aim point straight into a transform, where a NaN or an infinity would
  // spoil the avatar's pose.
  if (!std::isfinite(*health) || !std::isfinite(*maxHealth) || !std::isfinite(aimPoint->x) ||
      !std::isfinite(aimPoint->y) || !std::isfinite(aimPoint->z))
    return;
  fireWeapon = *firing;
  Health = *health;
  MaxHealth = *maxHealth;
  targetPos = {aimPoint->x, aimPoint->y, aimPoint->z};
  Ping = *ping;
  IsReady = *ready;
  // An unknown character keeps the previous one while the rest of the record still applies. The
  // range test comes before the cast because the number is from another peer.
  if (*character >= 0 && *character <= static_cast<std::int32_t>(PlayerCharacter::CharacterType::Survivor))
    Character = static_cast<PlayerCharacter::CharacterType>(*character);
  ScoreXP = *score;
  Kills = *kills;
  Deaths = *deaths;
  LVL = *level;
  // Teams 0 to 2 are taken; a 3 leaves curTeam as it was.
  if (*team <= 2) curTeam = *team;
  CloudID = *cloudId;
  countryIcon = *country;
}

// Sets the owner's firing flag, which goes out as the record's first value and starts or ends
// FireLoop on the replicas. Being dead, not ready or paused overrides a weapon that still reports
// shooting.
void RemotePlayer::Update() {
  if (!IsMine) return;
  const NetworkManager* network = nullptr;
  if (!StreamingNow(network)) return;
  WeaponBehavior* weapon = LocalWeapon(*network);
  if (!weapon) return;
  fireWeapon = !IsDead && IsReady && !network->AppPaused && weapon->shooting;
}

// The aim point runs in opposite directions here: the owner derives it from the camera and keeps
// it for the stream, while a replica moves its target transform to the point last received.
void RemotePlayer::LateUpdate() {
  const NetworkManager* network = nullptr;
  if (!StreamingNow(network)) return;
  if (IsMine) {
    WeaponBehavior* weapon = LocalWeapon(*network);
    if (!weapon) return;
    weapon->SprayDirection();
    const FPSPlayer* body = fpsPlayer.Get();
    const engine::Transform* camera = body ? body->MainCamTransform.Get() : nullptr;
    if (!camera) return;
    // The aim point follows the camera's whole line of sight, so a replica aims up and down too.
    const engine::Vector3 point = camera->position() + camera->forward() * AIM_DISTANCE;
    // The point is kept in targetPos as well, which is what the stream sends when the avatar has
    // no target transform.
    if (engine::Transform* aimPoint = target.Get()) aimPoint->SetPosition(point);
    targetPos = point;
    return;
  }
  if (engine::Transform* aimPoint = target.Get()) aimPoint->SetPosition(targetPos);
  // Filled in only while empty, so a target already given to the aim component stays.
  if (AvatarAim* avatarAim = aim.Get(); avatarAim && !avatarAim->target) avatarAim->target = target;
  if (!fireWeapon) {
    coroutineRuning = false;
  } else if (!coroutineRuning) {
    StartCoroutine(FireLoop());
  }
}

// One pass is one shot or swing: muzzle effects or the raised melee flag first, then a wait of
// fireRate seconds, then recoil and sound or the lowered flag. The firing flag is tested at the
// top of a pass, so a shot already begun still kicks and sounds if the trigger is let go during
// the wait.
engine::Routine RemotePlayer::FireLoop() {
  while (true) {
    if (!fireWeapon || IsReloading) co_return;
    coroutineRuning = true;
    engine::GameObject* muzzle = particleMuzzleObj.Get();
    if (!IsCurrentWeaponMelee) {
      if (muzzle) {
        for (engine::ParticleSystem* particles : muzzle->GetComponentsInChildren<engine::ParticleSystem>(true))
          particles->Play();
      } else {
        engine::Log::Warning("ParticleMuzzle is null, but weapon is not melee!");
      }
    } else {
      if (muzzle)
        for (engine::ParticleSystem* particles : muzzle->GetComponentsInChildren<engine::ParticleSystem>(true))
          particles->Stop();
      if (engine::ParticleSystem* particles = particleMuzzle.Get()) particles->Stop();
      if (engine::Animator* anim = AvatarAnimator(*this); anim && !anim->GetBool(RemoteCharacterController::PARAM_MELEE))
        anim->SetBool(RemoteCharacterController::PARAM_MELEE, true);
    }
    co_await engine::WaitForSeconds(fireRate);
    if (!IsCurrentWeaponMelee) {
      if (AvatarRecoil* kick = recoil.Get()) kick->Fire(1.5f);
      if (engine::AudioSource* source = audioSource.Get(); source && !fireSnd.empty()) {
        const float scale = engine::Time::timeScale();
        // The pitch follows the game's time scale with up to 4% of variation: at half speed it
        // lies between 0.48 and 0.5.
        source->SetPitch(engine::Random::Range(0.96f * scale, scale));
        // Offsets the source's own volume so that the two multiply to 0.9: a source at 0.5 gets
        // 1.8. A muted source would mean dividing by zero and gets plain 0.9.
        const float volume = source->volume() > 0.0f ? 0.9f / source->volume() : 0.9f;
        source->PlayOneShot(engine::AudioClip{fireSnd, 0.0f}, volume);
      }
    } else if (engine::Animator* anim = AvatarAnimator(*this)) {
      anim->SetBool(RemoteCharacterController::PARAM_MELEE, false);
    }
  }
}

// Raises IsReloading, which makes FireLoop end at its next pass, and leaves it to EndReload to
// lower it after reloadTime. The animation value depends on whether a pistol is held.
void RemotePlayer::Reload() {
  if (IsCurrentWeaponMelee) {
    engine::Log::Warning("Called reload on melee weapon. Returning");
    return;
  }
  IsReloading = true;
  if (engine::Animator* anim = AvatarAnimator(*this))
    anim->SetInteger(RemoteCharacterController::PARAM_RELOAD_EQUIP,
                     HasPistol ? RemoteCharacterController::RELOAD_PISTOL : RemoteCharacterController::RELOAD_RIFLE);
  PlayReloadSound();
  StartCoroutine(EndReload(reloadTime));
}

// The components are fetched again after the wait, since the animator may have changed or gone
// meanwhile; the flag is cleared even without one.
engine::Routine RemotePlayer::EndReload(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (engine::Animator* anim = AvatarAnimator(*this)) anim->SetInteger(RemoteCharacterController::PARAM_RELOAD_EQUIP, 0);
  IsReloading = false;
}

engine::Routine RemotePlayer::EndMelee(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (engine::Animator* anim = AvatarAnimator(*this)) anim->SetBool(RemoteCharacterController::PARAM_MELEE, false);
}

// Ends nothing at once: the reload state is cleared reloadTime seconds after this call. On the
// owner's own object it does nothing.
void RemotePlayer::StopReloading() {
  if (IsMine) return;
  StartCoroutine(EndReload(reloadTime));
}

// Waits fireRate, the same time FireLoop gives a swing, before lowering the melee flag.
void RemotePlayer::StopMelee() {
  if (IsMine) return;
  StartCoroutine(EndMelee(fireRate));
}

// Run on the thrower's replica when its explosive appears in the room, for a mine as well as a
// grenade. The sound plays at the avatar's place even if it has no animator.
void RemotePlayer::ThrowGrenade() {
  SoundManagerWrapper::PlaySoundAtVector(SoundManagerWrapper::GRENADE_THROW, transform().position(), 1.0f);
  if (engine::Animator* anim = AvatarAnimator(*this)) anim->SetBool(RemoteCharacterController::PARAM_GRENADE, true);
}

void RemotePlayer::PlayReloadSound() {
  if (engine::AudioSource* source = reloadSource.Get(); source && !reloadSnd.empty())
    source->PlayOneShot(engine::AudioClip{reloadSnd, 0.0f}, 1.0f);
}

// A melee weapon's swing sound sits in fireSnd, the field that holds the shot of a gun. FireLoop
// plays no sound for melee, so the swing is heard through this call.
void RemotePlayer::PlayMeleeSound() {
  if (engine::AudioSource* source = audioSource.Get(); source && !fireSnd.empty())
    source->PlayOneShot(engine::AudioClip{fireSnd, 0.0f}, 1.0f);
}
