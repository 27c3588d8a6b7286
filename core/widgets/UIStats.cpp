/*
 * Addresses the rows of a vertical statistics list by index and passes values to each row's
 * UIStatItem. The rows come from the inherited Init, which uses the position below and, as HideAll
 * is empty here, does not hide them.
 */
#include "core/widgets/UIStats.h"

#include "core/widgets/UIStatItem.h"
#include "engine/Log.h"

#include <cstddef>

namespace {
constexpr float kRowStep = 40.0f;
}

// Rows go down by subtracting from y: with the first at 0, the next are at -40 and -80.
engine::Vector3 UIStats::GetNewPosition() { return lastPos - engine::Vector3(0, kRowStep, 0); }

engine::GameObject* UIStats::Row(int index) {
  // The bounds are checked before the cast, as a negative index would become a huge one.
  if (index < 0 || index >= static_cast<int>(items.size())) {
    engine::Log::Error(name() + ": no statistic row " + std::to_string(index) + " among " +
                       std::to_string(items.size()));
    return nullptr;
  }
  return items[static_cast<std::size_t>(index)].Get();
}

void UIStats::SetStatActive(int index, bool shown) {
  if (engine::GameObject* row = Row(index)) row->SetActive(shown);
}

void UIStats::SetStat(int index, const std::string& statName, float value, const std::string& text) {
  engine::GameObject* row = Row(index);
  if (!row) return;
  row->SetActive(true);
  if (auto* item = row->GetComponent<UIStatItem>()) item->SetStat(statName, value, text);
}

void UIStats::SetStat(int index, const std::string& gainText) {
  engine::GameObject* row = Row(index);
  if (!row) return;
  row->SetActive(true);
  if (auto* item = row->GetComponent<UIStatItem>()) item->SetStat("+" + gainText);
}
