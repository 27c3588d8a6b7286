/*
 * Builds the notice about missing money from localised texts and passes it to the popup hook; when
 * no hook is set, nothing is shown.
 */
#include "store/UIIAPManager.h"

#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "store/StoreText.h"

#include <algorithm>
#include <cctype>
#include <string>

void UIIAPManager::ShowNotEnoughPopup(CoinType coin, int missing) {
  std::string word = LocMan::Get(coin == CoinType::GOLD ? "UI_GOLD" : "UI_CASH");
  // std::tolower is defined only for unsigned char values and EOF, so the parameter type keeps
  // negative chars out.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string amount = Helpers::GetAmountColored(coin, missing) + " " + word;
  if (const auto notice = GameHooks::Current().showPopupNotice) {
    notice(GameHooks::POPUP_NOTICE, StoreText::Format(LocMan::Get("UI_NEED_MORE_CURRENCY"), {amount}),
           LocMan::Get("UI_NOT_ENOUGH"), true);
  }
}
