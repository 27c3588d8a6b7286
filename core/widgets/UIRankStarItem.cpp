/*
 * Tints one star through its sprite; without a sprite nothing happens.
 */
#include "core/widgets/UIRankStarItem.h"

#include "core/save/SaveManager.h"

void UIRankStarItem::SetStar(bool lit) {
  if (starEnabled) starEnabled->SetColor(lit ? SaveManager::Colors::COLOR_WHITE : SaveManager::Colors::COLOR_BLACK);
}
