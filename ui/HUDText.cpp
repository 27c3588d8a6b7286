#include "ui/HUDText.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/FloatingTextLog.h"

#include <algorithm>
#include <cmath>

namespace ui {

void HUDText::Add(std::string text, const engine::Color& color, float stayDuration) {
  Entry e;
  e.text = std::move(text);
  e.color = color;
  e.stay = stayDuration;
  e.iconName = iconName;
  e.iconSize = iconSize;
  e.iconOffset = iconOffset;
  e.fontSize = fontSize;
  e.scale = 0.0f;

  FloatingTextRecord record;
  record.widget = name();
  record.text = e.text;
  record.color = color;
  record.stay = stayDuration;
  record.iconName = iconName;
  record.iconSize = iconSize;
  record.iconOffset = iconOffset;
  record.fontSize = fontSize;
  record.position = transform().position();
  record.frame = engine::Time::frameCount();
  FloatingTextLog::Record(std::move(record));

  entries_.push_back(std::move(e));
  Animate();
}

void HUDText::Animate() {
  constexpr float kPopSeconds = 0.25f;
  float floor = -1e30f;  // the lowest place the next older entry may take
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Entry& e = *it;
    const float hold = std::max(e.stay, 0.0f);
    const float fade = fadeSeconds + std::max(-e.stay, 0.0f);
    const float moving = std::max(e.age - hold, 0.0f);
    const float u = fade > 0 ? std::min(moving / fade, 1.0f) : 1.0f;
    e.scale = std::min(e.age / kPopSeconds, 1.0f);
    e.alpha = 1.0f - u;
    e.offset = std::max(riseHeight * u, floor);
    floor = e.offset + static_cast<float>(e.fontSize);
  }
  std::erase_if(entries_, [&](const Entry& e) {
    const float hold = std::max(e.stay, 0.0f);
    const float fade = fadeSeconds + std::max(-e.stay, 0.0f);
    return e.age >= hold + fade;
  });
}

void HUDText::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  for (Entry& e : entries_) e.age += dt;
  Animate();
}

}  // namespace ui
