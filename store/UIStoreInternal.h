#pragma once

#include "store/UIStore.h"

#include <string>

class EncryptedList;
class PopupManager;
class UserInfo;

// Look-ups the store's screen and its transactions share; not for use outside the store.
namespace uistore_detail {

ItemPtr FindById(const EncryptedList& list, const std::string& id);
// The stored record of an item, from the list that holds it.
ItemPtr Stored(const UserInfo& player, const BaseItem& item);
const char* CurrencyName(CoinType coin);
PopupManager* Popups();
void Notice(const std::string& messageKey, const std::string& titleKey);
UIStore::MenuActions CurrentActions();

}  // namespace uistore_detail
