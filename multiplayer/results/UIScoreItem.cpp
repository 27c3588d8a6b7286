/*
 * Shows one result row by restarting its fade and handing the texts and numbers to whichever
 * widgets are set.
 */
#include "multiplayer/results/UIScoreItem.h"

#include "core/widgets/UITweenNumber.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

void UIScoreItem::SetItem(const std::string& name, const std::string& icon, int value, int score, int cash) {
  if (alpha) {
    // Rewinding first lets a reused row fade in from the start again.
    alpha->ResetToBeginning();
    alpha->PlayForward();
  }
  if (lblName) lblName->SetText(name);
  if (sprIcon) sprIcon->SetSpriteName(icon);
  if (lblValue) lblValue->SetNumber(value);
  if (lblScore) lblScore->SetNumber(score);
  if (lblCash) lblCash->SetNumber(cash);
}
