/*
 * Handles the ProceedDeleteAccount message: cleans up the typed answer, then either asks the cloud
 * client to delete the account or shows a notice.
 */
#include "backend/DeleteAccount.h"

#include "backend/BackendFront.h"
#include "backend/CloudManager.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "ui/UIInput.h"

#include <algorithm>
#include <cctype>

const engine::MessageTable* DeleteAccount::Messages() const {
  // Static because the caller gets a pointer to it.
  static const auto table =
      engine::MessageTable::Of<DeleteAccount>({{"ProceedDeleteAccount", &DeleteAccount::ProceedDeleteAccount}});
  return &table;
}

void DeleteAccount::ProceedDeleteAccount() {
  std::string typed = answer ? answer->value() : std::string();
  const auto first = typed.find_first_not_of(" \t\r\n");
  const auto last = typed.find_last_not_of(" \t\r\n");
  // Blank input becomes an empty string. Otherwise " Yes " gives first 1 and last 3, so substr(1,
  // 3) leaves "Yes".
  typed = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
  std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) { return std::tolower(c); });
  if (typed == "yes") {
    if (CloudManager* cloud = CloudManager::Live()) cloud->DeleteAccount();
    return;
  }
  BackendFront::Current().ShowPopupNotice(BackendFront::POPUP_NOTICE, LocMan::Get("MSG_ACCOUNT_DELETE_WRONG"),
                                          LocMan::Get("UI_TITLE_NOTICE"), true);
}
