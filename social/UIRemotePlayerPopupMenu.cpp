/*
 * Runs the menu for another player (friend requests, player card, report) and the player's own
 * name change. ShowMenu stores the id and name that the actions use, and Close clears them, so an
 * action must use them before it closes the menu. The name change starts separately at
 * ShowNameChange and needs no selected player. There ChangeName checks the price and TryChangeName
 * checks the text before CloudManager is asked to update the name.
 */
#include "social/UIRemotePlayerPopupMenu.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/CoinType.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "missions/LevelManager.h"
#include "social/ChatManager.h"
#include "social/SocialManager.h"
#include "social/UIProfilePanel.h"
#include "store/UIIAPManager.h"
#include "ui/Markup.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"

#include <cctype>

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  // For " Bob " the first kept index is 1 and the last is 3, so the length is 3 - 1 + 1 = 3.
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string OwnId() {
  const CloudManager* cloud = CloudManager::Live();
  // Empty without a live CloudManager, so callers also test the other id for being empty;
  // otherwise two empty ids would count as the same player.
  return cloud ? cloud->DravekId : std::string();
}

// Characters, not bytes: a name's length limit counts what the player sees.
std::size_t Characters(const std::string& text) {
  // In UTF-8 the second and later bytes of a character have the top bits 10. Skipping them counts
  // "José" as 4, though it takes 5 bytes.
  std::size_t count = 0;
  for (const char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

// Cuts where the next character begins, so a multi-byte character is never split. For "José1" and
// a count of 4 the cut is at byte 5 and leaves "José"; shorter text is returned whole.
std::string FirstCharacters(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      if (seen == count) return text.substr(0, at);
      ++seen;
    }
  }
  return text;
}

int NameTimes() { return SaveManager::GetInt("name_times", 0); }

}  // namespace

void UIRemotePlayerPopupMenu::ShowMenu(const std::string& playerId, const std::string& name) {
  // Joined into the chat form so that both ways of opening the menu go through the same code,
  // which splits it again.
  ShowMenu(playerId + std::string(ChatManager::SEPARATOR) + name);
}

void UIRemotePlayerPopupMenu::ShowMenu(const std::string& fullChatID) {
  fullID = fullChatID;
  id = ChatManager::GetValueFromUserID(fullChatID, true);
  playerName = ChatManager::GetValueFromUserID(fullChatID, false);
  gameObject().SetActive(true);
  if (ui::UILabel* label = lblPlayerName.Get()) label->SetText(playerName);
  Show(cntChangeName, false);
  Show(cntReportPlayer, false);
  Show(cntProfile, true);
  const SocialManager* social = engine::FindObjectOfType<SocialManager>();
  Show(btnRemoveFriend, social && social->HasFriendIdInClientList(id));
}

void UIRemotePlayerPopupMenu::Close() {
  SoundManagerWrapper::PlayClickSound();
  // With these empty, AddFriend and RemoveFriend do nothing until ShowMenu picks a player again.
  // The object itself stays active; only its three containers are hidden.
  id.clear();
  playerName.clear();
  Show(cntProfile, false);
  Show(cntChangeName, false);
  Show(cntReportPlayer, false);
}

void UIRemotePlayerPopupMenu::AddFriend() {
  SoundManagerWrapper::PlayClickSound();
  if (playerName.empty() || id.empty() || id == OwnId()) return;
  SocialManager* social = SocialManager::Instance();
  // For someone already on the friend list the menu stays open and no request is sent.
  if (!social || social->HasFriendIdInClientList(id)) return;
  social->SendFriendRequest(id, playerName, LocMan::Get("MSG_FRIEND_REQUEST"));
  Close();
}

void UIRemotePlayerPopupMenu::RemoveFriend() {
  SoundManagerWrapper::PlayClickSound();
  if (playerName.empty() || id.empty() || id == OwnId()) return;
  const SocialManager* social = engine::FindObjectOfType<SocialManager>();
  if (social && social->HasFriendIdInClientList(id))
    if (CloudManager* cloud = CloudManager::Live()) cloud->RemoveFriend(id);
  Close();
}

void UIRemotePlayerPopupMenu::ShowPlayerCard() {
  SoundManagerWrapper::PlayClickSound();
  // Set before the card is requested, because the panel reads IsMine while filling the card to
  // decide on the edit button.
  if (UIProfilePanel* card = engine::FindObjectOfType<UIProfilePanel>(true)) card->IsMine = !id.empty() && id == OwnId();
  if (CloudManager* cloud = CloudManager::Live()) cloud->ShowPlayerCard(id, playerName);
  Close();
}

void UIRemotePlayerPopupMenu::ShowReportPopup() {
  Show(cntReportPlayer, true);
  if (ui::UILabel* title = lblReportTitle.Get()) title->SetText(TextFormat::Format(LocMan::Get("UI_TITLE_REPORT"), {playerName}));
}

void UIRemotePlayerPopupMenu::SendReport() {
  ui::UIInput* input = lblReport.Get();
  const std::string comment = input ? Trim(input->value()) : std::string();
  // A blank comment sends nothing and leaves the form open for the player to write one.
  if (comment.empty()) return;
  if (CloudManager* cloud = CloudManager::Live()) cloud->ReportPlayer(id, comment);
  Show(cntReportPlayer, false);
}

void UIRemotePlayerPopupMenu::ClearInput() {
  if (ui::UIInput* input = nameInput.Get()) input->SetValue("", true);
}

void UIRemotePlayerPopupMenu::ShowNameChange() {
  // The profile panel calls this without ShowMenu, so the object has to be activated here too.
  gameObject().SetActive(true);
  // The error label and the OK mark may still be showing from an earlier attempt.
  if (ui::UILabel* label = lblError.Get()) label->gameObject().SetActive(false);
  Show(okMark, false);
  Show(cntChangeName, true);
  Show(cntProfile, false);
  if (ui::UIInput* input = nameInput.Get())
    if (CloudManager* cloud = CloudManager::Live()) input->SetValue(cloud->DisplayName(), true);
  // A saved count of 0 or 1 offers the free button, 2 or more the paid one. ChangeName uses the
  // same limit, so the two must be changed together.
  const bool paid = NameTimes() > 1;
  if (ui::UILabel* price = lblPrice.Get()) price->SetText(std::to_string(static_cast<int>(SaveManager::DefaultValues::NAME_CHANGE)));
  Show(btnPaid, paid);
  Show(btnFirst, !paid);
}

void UIRemotePlayerPopupMenu::ShowError(const std::string& name) {
  if (ui::UILabel* label = lblError.Get()) {
    label->SetText(TextFormat::Format(LocMan::Get("UI_MSG_FAILED_TO_CHANGE_NAME"), {name}));
    label->gameObject().SetActive(true);
  }
}

void UIRemotePlayerPopupMenu::ShowError() {
  if (ui::UILabel* label = lblError.Get()) {
    label->SetText(LocMan::Get("UI_MSG_NAME_TOO_LONG"));
    label->gameObject().SetActive(true);
  }
}

// Shows the mark for 0.4 seconds before closing, which gives the player time to see it.
engine::Routine UIRemotePlayerPopupMenu::ShowOK() {
  if (ui::UILabel* label = lblError.Get()) label->gameObject().SetActive(false);
  Show(okMark, true);
  co_await engine::WaitForSeconds(0.4f);
  Close();
}

// A sign before the digit counts as part of the number: "7up" and "-7up" give true, "+x" and "a1"
// give false.
bool UIRemotePlayerPopupMenu::StartsWithNumber(const std::string& name) {
  const std::string text = Trim(name);
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  // The cast is needed because std::isdigit is undefined for negative values, which bytes of
  // non-ASCII characters can be where char is signed.
  return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
}

void UIRemotePlayerPopupMenu::ChangeName() {
  SoundManagerWrapper::PlayClickSound();
  if (!LevelManager::IsMainMenu()) return;
  if (NameTimes() > 1) {
    MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    int missing = 0;
    // When the check fails, missing holds the amount passed on to the notice, and the name isn't
    // tried at all.
    if (menu && menu->CurrentPlayer &&
        !menu->CurrentPlayer->CheckTransaction(CoinType::GOLD, SaveManager::DefaultValues::NAME_CHANGE, missing)) {
      UIIAPManager::ShowNotEnoughPopup(CoinType::GOLD, missing);
      Close();
      return;
    }
  }
  TryChangeName();
}

void UIRemotePlayerPopupMenu::TryChangeName() {
  ui::UIInput* input = nameInput.Get();
  if (!input) return;
  // Symbols are stripped before trimming, since removing them can leave spaces at the ends.
  std::string name = Trim(ui::Markup::StripSymbols(input->value()));
  if (name.empty()) return;
  const int maxChars = SaveManager::DefaultValues::MAX_CHARS_NAME;
  if (static_cast<int>(Characters(name)) > maxChars) {
    // The shortened name is put into the field but not submitted, so the player sees it and has to
    // confirm again.
    input->SetValue(FirstCharacters(name, static_cast<std::size_t>(maxChars)), true);
    ShowError();
    return;
  }
  // Tested on the trimmed name, so spaces can't be used to reach the minimum length.
  if (static_cast<int>(Characters(name)) < MIN_NAME_CHARS || StartsWithNumber(name)) {
    ShowError(name);
    return;
  }
  if (!ChatManager::IsNameVaild(name)) {
    if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
      popups->ShowPopupNotice(PopupType::NOTICE, TextFormat::Format(LocMan::Get("UI_MSG_NAME_INVALID"), {name}),
                              LocMan::Get("UI_TITLE_ERROR"), true);
    return;
  }
  name = ChatManager::CleanName(name);
  // The field is updated to the cleaned name, so it shows exactly what is sent.
  input->SetValue(name, true);
  if (CloudManager* cloud = CloudManager::Live()) cloud->UpdatePlayerName(name);
}

const engine::MessageTable* UIRemotePlayerPopupMenu::Messages() const {
  static const auto table = engine::MessageTable::Of<UIRemotePlayerPopupMenu>({
      {"Close", &UIRemotePlayerPopupMenu::Close},
      {"AddFriend", &UIRemotePlayerPopupMenu::AddFriend},
      {"RemoveFriend", &UIRemotePlayerPopupMenu::RemoveFriend},
      {"ShowPlayerCard", &UIRemotePlayerPopupMenu::ShowPlayerCard},
      {"ShowReportPopup", &UIRemotePlayerPopupMenu::ShowReportPopup},
      {"SendReport", &UIRemotePlayerPopupMenu::SendReport},
      {"ChangeName", &UIRemotePlayerPopupMenu::ChangeName},
      {"ClearInput", &UIRemotePlayerPopupMenu::ClearInput},
  });
  return &table;
}
