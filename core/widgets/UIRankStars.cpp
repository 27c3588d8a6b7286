/*
 * Builds a row of items from a template and shows part of it for a rank. Init places each copy by
 * asking GetNewPosition, which works from `lastPos`, and then hides the row through HideAll. Both
 * are virtual, so a derived list can change direction and first visibility. SetRank works on the
 * items built by then.
 */
#include "core/widgets/UIRankStars.h"

#include "core/widgets/UIRankStarItem.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "ui/UITools.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {
constexpr float kStarStep = 38.0f;
}

void UIRankStars::Init(int count) {
  if (wasInit) return;
  if (!baseItem) {
    engine::Log::Warning(name() + ": the row has no template item");
    return;
  }
  items.clear();
  engine::GameObject& prototype = baseItem->gameObject();
  // A count of 0 or less still yields one item, the template itself.
  if (count <= 1) {
    items.emplace_back(prototype);
  } else {
    engine::Transform* parent = prototype.transform().parent();
    for (int number = 1; number <= count; ++number) {
      engine::GameObject* item = &prototype;
      if (number > 1) {
        item = parent ? ui::UITools::AddChild(parent->gameObject(), prototype) : nullptr;
        if (!item) {
          engine::Log::Warning(name() + ": cannot copy the row's template item");
          // The items made so far stay as a shorter row, and SetRank limits itself to them.
          break;
        }
        item->transform().SetLocalScale(prototype.transform().localScale());
        item->transform().SetLocalPosition(GetNewPosition());
      }
      items.emplace_back(*item);
      // The next GetNewPosition call starts from here: with the template at x = 10, three items
      // stand at 10, 48 and 86.
      lastPos = item->transform().localPosition();
    }
  }
  HideAll();
  wasInit = true;
}

engine::Vector3 UIRankStars::GetNewPosition() { return lastPos + engine::Vector3(kStarStep, 0, 0); }

void UIRankStars::HideAll() {
  for (const auto& item : items)
    if (item) item->SetActive(false);
}

void UIRankStars::SetRank(int current, int maximum) {
  const int count = static_cast<int>(items.size());
  if (maximum > count) {
    engine::Log::Error(name() + ": rank " + std::to_string(maximum) + " asked of a row of " + std::to_string(count) +
                       " items");
    maximum = count;
  }
  maximum = std::max(maximum, 0);
  // With current 2 and maximum 3 in a row of 5, items 0 and 1 are lit, item 2 is dark, and 3 and 4
  // are hidden.
  for (int i = 0; i < maximum; ++i) {
    engine::GameObject* item = items[static_cast<std::size_t>(i)].Get();
    if (!item) continue;
    item->SetActive(true);
    if (auto* star = item->GetComponent<UIRankStarItem>()) star->SetStar(i < current);
  }
  for (int i = maximum; i < count; ++i)
    if (engine::GameObject* item = items[static_cast<std::size_t>(i)].Get()) item->SetActive(false);
}

void UIRankStars::ClearAll() {
  if (items.empty()) return;
  for (const auto& item : items)
    if (item) engine::Destroy(*item);
  items.clear();
}
