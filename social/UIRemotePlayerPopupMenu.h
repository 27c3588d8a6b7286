#pragma once

#include "core/Singleton.h"
#include "engine/Obscured.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace ui {
class UIInput;
class UILabel;
}  // namespace ui

// The small menu of another player (add or remove the friend, open the card, report), which
// also holds the view where the player changes his own display name.
class UIRemotePlayerPopupMenu : public Singleton<UIRemotePlayerPopupMenu> {
 public:
  static constexpr int MIN_NAME_CHARS = 3;

  std::string id;
  std::string playerName;
  engine::Ref<engine::GameObject> btnRemoveFriend;
  engine::ObscuredString fullID;
  engine::Ref<engine::GameObject> cntProfile;
  engine::Ref<engine::GameObject> cntChangeName;
  engine::Ref<engine::GameObject> cntReportPlayer;
  engine::Ref<ui::UILabel> lblPlayerName;
  engine::Ref<ui::UIInput> nameInput;
  engine::Ref<engine::GameObject> btnPaid;
  engine::Ref<engine::GameObject> btnFirst;
  engine::Ref<ui::UILabel> lblPrice;
  engine::Ref<ui::UILabel> lblError;
  engine::Ref<ui::UIInput> lblReport;
  engine::Ref<ui::UILabel> lblReportTitle;
  engine::Ref<engine::GameObject> okMark;

  void ShowMenu(const std::string& id, const std::string& name);
  void ShowMenu(const std::string& fullChatID);
  void Close();
  void AddFriend();
  void RemoveFriend();
  void ShowPlayerCard();
  void ShowReportPopup();
  void SendReport();
  void ChangeName();
  void ClearInput();
  void ShowNameChange();
  engine::Routine ShowOK();
  void ShowError(const std::string& name);
  void ShowError();
  void TryChangeName();
  // A name that starts with a number (digits, with or without a sign) is refused.
  static bool StartsWithNumber(const std::string& name);

  const engine::MessageTable* Messages() const override;
};
