/*
 * Shows damage and spawn indicators, a fading full-screen flash and a camera shake. The static
 * calls go through the singleton instance and do nothing without one. Show takes an indicator from
 * Create, which puts it in mList; UpdateDamage advances the list and passes faded indicators to
 * Delete, which hides them and keeps them in mUnused for the next Create. Indicators, flash and
 * shake each have one routine, and a flag for each keeps a second from starting beside it.
 */
#include "player/hud/UIDamage.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/UISprite.h"
#include "ui/UIStretch.h"

#include <algorithm>
#include <cmath>

// Runs its setup once, however often the component is enabled again. The flash sprite starts
// transparent and gets a UIStretch in both directions, added if it has none.
void UIDamage::OnEnable() {
  if (initialised_) return;
  initialised_ = true;
  shakeEffect.currentRepeats = shakeEffect.repeats;
  if (!shakeEffect.camera)
    if (engine::Camera* camera = engine::Camera::main()) shakeEffect.camera = &camera->transform();
  if (shakeEffect.camera) shakeEffect.mCameraPos = shakeEffect.camera->localPosition();
  if (!screenFlash) screenFlash = gameObject().GetComponentInChildren<ui::UISprite>(true);
  if (screenFlash) {
    screenFlash->SetAlpha(0.0f);
    auto* stretch = screenFlash->gameObject().GetComponent<ui::UIStretch>();
    if (!stretch) stretch = &screenFlash->gameObject().AddComponent<ui::UIStretch>();
    stretch->style = ui::UIStretch::Style::Both;
  }
}

void UIDamage::Update() {
  // The target is looked for once; the component stays enabled so that the instance is found.
  if (targetSearched_) return;
  targetSearched_ = true;
  // A target assigned beforehand is kept. If the search finds nothing, Show only logs a warning
  // until some other code sets the target.
  if (!target)
    if (engine::GameObject* tagged = engine::GameObject::FindWithTag(targetTag)) target = &tagged->transform();
}

void UIDamage::OnDestroy() {
  mList.clear();
  mUnused.clear();
  Singleton<UIDamage>::OnDestroy();
}

// The short overloads ask for no flash and no shake, but they pass 0 as the minimum alpha and so
// reset the floor at which a flash stops fading.
void UIDamage::Show(IndicatorType type, const engine::Vector3& attackDirection) {
  UIDamageIndicator* dmg = nullptr;
  Show(type, attackDirection, false, 0.0f, false, dmg);
}

void UIDamage::Show(IndicatorType type, const engine::Vector3& attackDirection, UIDamageIndicator*& dmg) {
  Show(type, attackDirection, false, 0.0f, false, dmg);
}

// dmg is null after every early return. The target and prefab checks come before any visible
// change, so a call they reject leaves the screen alone; if Create fails, a requested flash has
// already begun but no shake follows.
void UIDamage::Show(IndicatorType type, const engine::Vector3& attackDirection, bool showScreenFlash,
                    float minimunScreenAlpha, bool shake, UIDamageIndicator*& dmg) {
  dmg = nullptr;
  UIDamage* self = instance();
  if (!self) return;
  if (!self->target) {
    engine::Log::Warning("No 'Target' has been defined");
    return;
  }
  if (type == IndicatorType::SPAWN && self->spawnIndicator.empty()) {
    engine::Log::Warning("No 'Spawn Indicator Prefab' has been defined");
    return;
  }
  if (type == IndicatorType::DAMAGE && self->damageIndicator.empty()) {
    engine::Log::Warning("No 'Damage Indicator Prefab' has been defined");
    return;
  }
  self->minAlpha = minimunScreenAlpha;
  if (showScreenFlash) ScreenFlash();
  UIDamageIndicator* indicator = Create(type);
  if (!indicator) return;
  indicator->attackDirection = attackDirection;
  indicator->target = self->target;
  indicator->damageFadeSpeed = self->damageFadeSpeed;
  // A reused indicator comes back faded out, so its alpha and its sprite's are set to full again.
  indicator->alpha = 1.0f;
  if (indicator->sprite) indicator->sprite->SetAlpha(1.0f);
  dmg = indicator;
  if (!self->updatingDamage) {
    // Set before the routine starts, because its loop runs only while the flag is true. Later
    // indicators join the routine already running.
    self->updatingDamage = true;
    self->StartCoroutine(self->UpdateDamage());
  }
  if (shake) Shake();
}

UIDamageIndicator* UIDamage::Create(IndicatorType type) {
  UIDamage* self = instance();
  if (!self) return nullptr;
  // A hidden indicator of the same kind is taken again before a new one is made.
  auto& unused = self->mUnused;
  // Dead references must go first: the search below reads the type through each one.
  std::erase_if(unused, [](const engine::Ref<UIDamageIndicator>& r) { return !r; });
  auto reuse = std::find_if(unused.begin(), unused.end(),
                            [type](const engine::Ref<UIDamageIndicator>& r) { return r->type == type; });
  UIDamageIndicator* indicator = nullptr;
  if (reuse != unused.end()) {
    // The pointer is taken before erase, which invalidates the iterator.
    indicator = reuse->Get();
    unused.erase(reuse);
    indicator->gameObject().SetActive(true);
  } else {
    const std::string& name = type == IndicatorType::SPAWN ? self->spawnIndicator : self->damageIndicator;
    engine::GameObject* object = engine::Instantiate(name, &self->transform());
    if (!object) return nullptr;
    object->SetActive(true);
    indicator = object->GetComponent<UIDamageIndicator>();
    if (!indicator) indicator = &object->AddComponent<UIDamageIndicator>();
    if (!indicator->sprite) indicator->sprite = object->GetComponentInChildren<ui::UIWidget>(true);
    indicator->type = type;
  }
  self->mList.push_back(indicator);
  // Counts every indicator handed out, reused ones included.
  ++self->counter;
  return indicator;
}

// Retires an indicator from mList to mUnused. One that is already waiting there is left alone; a
// second entry would let Create hand the same object out twice.
void UIDamage::Delete(UIDamageIndicator* ent) {
  if (!ent) return;
  const auto before = mList.size();
  std::erase_if(mList, [ent](const engine::Ref<UIDamageIndicator>& r) { return !r || r.Get() == ent; });
  if (mList.size() == before) {
    if (std::any_of(mUnused.begin(), mUnused.end(), [ent](const auto& r) { return r.Get() == ent; })) return;
  }
  ent->gameObject().SetActive(false);
  mUnused.push_back(ent);
}

engine::Routine UIDamage::UpdateDamage() {
  while (updatingDamage) {
    std::vector<UIDamageIndicator*> done;
    // Walks a copy and collects finished indicators in done, so a change to mList during the pass
    // cannot invalidate the loop.
    for (const auto& ref : std::vector<engine::Ref<UIDamageIndicator>>(mList)) {
      UIDamageIndicator* indicator = ref.Get();
      if (!indicator) continue;
      if (!indicator->target) {
        engine::Log::Warning("UpdateDamage: target is null!");
        done.push_back(indicator);
        continue;
      }
      indicator->UpdateDamage();
      if (indicator->alpha <= 0.0f) done.push_back(indicator);
    }
    for (UIDamageIndicator* indicator : done) Delete(indicator);
    std::erase_if(mList, [](const engine::Ref<UIDamageIndicator>& r) { return !r; });
    if (mList.empty()) {
      // Cleared on the way out so that the next Show starts a new routine.
      updatingDamage = false;
      co_return;
    }
    co_await engine::WaitForSeconds(refreshRate);
  }
}

void UIDamage::ScreenFlash() {
  UIDamage* self = instance();
  // A flash already at full alpha needs no restart. If a fade is under way, raising the alpha is
  // enough: the running routine carries on from 1.
  if (!self || !self->screenFlash || self->screenFlash->alpha() == 1.0f) return;
  self->screenFlash->SetAlpha(1.0f);
  if (!self->updatingFlash) {
    self->updatingFlash = true;
    self->StartCoroutine(self->ShowScreenFlash());
  }
}

// Fades until the alpha is at or below minAlpha, so it can end slightly under it: from 1 in steps
// of 0.25 with a floor of 0.3 it passes 0.75 and 0.5 and stops at 0.25.
engine::Routine UIDamage::ShowScreenFlash() {
  while (updatingFlash) {
    if (!screenFlash) break;
    screenFlash->SetAlpha(screenFlash->alpha() - engine::Time::deltaTime() * screenFadeSpeed);
    if (screenFlash->alpha() <= minAlpha) break;
    co_await engine::WaitForSeconds(refreshRate);
  }
  updatingFlash = false;
}

void UIDamage::SetMinScreenAlpha(float alpha) {
  UIDamage* self = instance();
  if (!self) return;
  self->minAlpha = alpha;
  // A fade that ended at the former floor has no routine left, so one is started to carry the
  // alpha down to a lower floor.
  if (!self->updatingFlash) {
    self->updatingFlash = true;
    self->StartCoroutine(self->ShowScreenFlash());
  }
}

void UIDamage::ClearScreen() {
  UIDamage* self = instance();
  if (!self) return;
  self->minAlpha = 0.0f;
  if (self->screenFlash && self->screenFlash->alpha() > 0.0f && !self->updatingFlash) {
    self->updatingFlash = true;
    self->StartCoroutine(self->ShowScreenFlash());
  }
  // The indicators are not removed here; zero alpha marks them as faded, and UpdateDamage retires
  // them in its next pass.
  for (const auto& ref : self->mList)
    if (ref) ref->alpha = 0.0f;
}

// A request during a shake is ignored. A second routine would take the displaced camera position
// for its resting place and leave the camera there.
void UIDamage::Shake() {
  UIDamage* self = instance();
  if (!self || self->shaking) return;
  self->shakeEffect.currentRepeats = self->shakeEffect.repeats;
  self->shaking = true;
  self->StartCoroutine(self->ShakeCamera());
}

engine::Routine UIDamage::ShakeCamera() {
  ShakeEffect& s = shakeEffect;
  // Taken anew for each shake, since the camera may have moved since OnEnable.
  if (s.camera) s.mCameraPos = s.camera->localPosition();
  while (shaking) {
    --s.currentRepeats;
    const float t = engine::Time::time();
    // Swings around the resting position, y at twice the rate of x, with z unchanged. Where t
    // times speed is 0, x is off by the full distance.x and y not at all.
    s.shakePos = {s.distance.x * std::cos(t * s.speed) + s.mCameraPos.x,
                  s.distance.y * std::sin(2.0f * t * s.speed) + s.mCameraPos.y, s.mCameraPos.z};
    if (s.camera) s.camera->SetLocalPosition(s.shakePos);
    // The last pass puts the camera back without waiting. With 3 repeats the counter goes 2, 1, 0,
    // so the camera stays displaced over two waits and returns in the third pass.
    if (s.currentRepeats <= 0) {
      if (s.camera && s.camera->localPosition() != s.mCameraPos) s.camera->SetLocalPosition(s.mCameraPos);
      shaking = false;
      co_return;
    }
    co_await engine::WaitForSeconds(refreshRate);
  }
}
