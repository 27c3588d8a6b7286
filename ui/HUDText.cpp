/*
 * Derives each text's scale, alpha and rise afresh from its age, which grows by real time. Add
 * logs the text and animates at once, so it has a place before the next update.
 */
#include "ui/HUDText.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/FloatingTextLog.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Seconds an entry holds still, then seconds it rises and fades.
float HoldSeconds(const FloatingText& e) { return std::max(e.stay, 0.0f); }
float FadeSeconds(const FloatingText& e, float fadeSeconds) { return fadeSeconds + std::max(-e.stay, 0.0f); }

}  // namespace

void HUDText::Add(std::string text, const engine::Color& color, float stayDuration) {
  const FloatingText added{std::move(text), color, stayDuration, iconName, iconSize, iconOffset, fontSize};
  FloatingTextLog::Record({added, name(), transform().position(), engine::Time::frameCount()});
  Entry e{added};
  e.scale = 0.0f;
  entries_.push_back(std::move(e));
  Animate();
}

void HUDText::Animate() {
  constexpr float kPopSeconds = 0.25f;
  float floor = -1e30f;  // the lowest place the next older entry may take
  // Newest first, because each entry's top sets the lowest place for the older one above it.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Entry& e = *it;
    const float hold = HoldSeconds(e);
    const float fade = FadeSeconds(e, fadeSeconds);
    const float moving = std::max(e.age - hold, 0.0f);
    // With a stay of 2 and a fade of 1, age 2.5 gives 0.5: half the rise, half the alpha. A zero
    // fade jumps to the end instead of dividing by zero.
    const float u = fade > 0 ? std::min(moving / fade, 1.0f) : 1.0f;
    e.scale = std::min(e.age / kPopSeconds, 1.0f);
    e.alpha = 1.0f - u;
    e.offset = std::max(riseHeight * u, floor);
    floor = e.offset + static_cast<float>(e.fontSize);
  }
  // Lifetimes differ, so a newer entry can expire before an older one.
  std::erase_if(entries_, [&](const Entry& e) { return e.age >= HoldSeconds(e) + FadeSeconds(e, fadeSeconds); });
}

void HUDText::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  for (Entry& e : entries_) e.age += dt;
  Animate();
}

}  // namespace ui
