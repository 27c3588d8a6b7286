/*
 * Fills the level, experience and name labels and the experience bar, skipping any widget that is
 * not set.
 */
#include "core/widgets/UIRank.h"

#include "core/Helpers.h"
#include "core/player/UserInfo.h"
#include "engine/Culture.h"

#include <cmath>

void UIRank::SetRank(int level, int experience, int nextLevelExperience, const std::string& playerName) {
  if (lblLVL) lblLVL->SetText(engine::Culture::Current().FormatInt(level));
  if (lblXP)
    lblXP->SetText(Helpers::GetStringWithCommas(experience) + "/" + Helpers::GetStringWithCommas(nextLevelExperience));
  SetPlayerName(playerName);
  if (sprPrg) {
    // With no threshold (0 of 0) the share is undefined: the bar shows empty.
    const float proportion = UserInfo::ToFloatProportion(experience, nextLevelExperience);
    // Only NaN is replaced; any other share reaches the bar as ToFloatProportion returned it. NaN
    // needs its own test because it compares unequal to everything.
    sprPrg->SetFillAmount(std::isnan(proportion) ? 0.0f : proportion);
  }
}

void UIRank::SetPlayerName(const std::string& playerName) {
  if (lblPlayerName) lblPlayerName->SetText(playerName);
}
