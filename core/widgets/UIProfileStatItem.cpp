/*
 * Writes a statistic's name and value into whichever labels are set.
 */
#include "core/widgets/UIProfileStatItem.h"

void UIProfileStatItem::SetStat(const std::string& name, const std::string& value) {
  if (lblName) lblName->SetText(name);
  if (lblValue) lblValue->SetText(value);
}
