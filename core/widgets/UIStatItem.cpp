/*
 * Fills one statistic row and pulses its highlight widgets. Enabling the row starts a delayed
 * coroutine that only raises `tween`; from then on LateUpdate computes the alpha each frame.
 * Disabling cancels the wait and clears the highlight.
 */
#include "core/widgets/UIStatItem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

#include <cmath>

namespace {
constexpr float kPulseDelaySeconds = 3.0f;

template <class W>
void Show(const engine::Ref<W>& widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}
}  // namespace

void UIStatItem::SetStat(const std::string& statName, float value, const std::string& text) {
  // The gain is hidden here, so the gain overload has to be called after this one.
  Show(lblStatUpg, false);
  Show(sprPrgUpg, false);
  if (lblWeapStat) lblWeapStat->SetText(statName);
  if (sprPrg) sprPrg->SetFillAmount(value);
  if (lblStatDesc) lblStatDesc->SetText(text);
}

void UIStatItem::SetStat(const std::string& gainText) {
  Show(lblStatUpg, true);
  if (lblStatUpg) lblStatUpg->SetText(gainText);
  Show(sprPrgUpg, false);
}

void UIStatItem::PlayTween() {
  // Dropping an earlier wait leaves a single pending start and counts the delay anew.
  StopCoroutine(pending_);
  pending_ = StartCoroutine(StartPulse());
}

engine::Routine UIStatItem::StartPulse() {
  co_await engine::WaitForSeconds(kPulseDelaySeconds);
  tween = true;
}

void UIStatItem::StopResetTween() {
  StopCoroutine(pending_);
  pending_ = {};
  tween = false;
  for (const auto& widget : alphas)
    if (widget) widget->SetAlpha(0.0f);
}

void UIStatItem::OnEnable() { PlayTween(); }

void UIStatItem::OnDisable() { StopResetTween(); }

void UIStatItem::LateUpdate() {
  if (!tween) return;
  // The absolute value keeps the alpha from falling below `min` when the cosine is negative. With
  // min 0.2, max 1 and a cosine of -0.5 it is 0.2 + 0.4 = 0.6.
  const float alpha = min + std::fabs(std::cos(engine::Time::time() * rate) * (max - min));
  for (const auto& widget : alphas)
    if (widget) widget->SetAlpha(alpha);
}
