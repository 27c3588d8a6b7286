/*
 * Runs the chat window: it sends the typed line, shows incoming batches and lists the friends
 * online. Incoming text goes through FormatBatch and GetFormattedParagraph, either directly or on
 * a worker, and ends up in chatList. Threaded batches carry a number, and AppendInOrder holds back
 * those that finish early. AddOnlineFriends rebuilds the rows, and the selected row decides who
 * receives a private message. The widget references are checked at use, so a missing widget skips
 * its step.
 */
#include "social/UIChat.h"

#include "core/SoundManagerWrapper.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "social/ChatManager.h"
#include "social/UIFriendItem.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "ui/UICamera.h"
#include "ui/UIGrid.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UITextList.h"
#include "ui/UITools.h"

namespace {

// Cuts blanks from both ends. For "  hi " the first kept index is 2 and the last is 3, so two
// characters remain. Text made of blanks alone has no first index and gives an empty string.
std::string Trim(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

// A zero-width space after an opening bracket: shown as written, never read as a tag.
constexpr std::string_view kInertBracket = "[\u200B";

}  // namespace

void UIChat::SetSelectedFriend(UIFriendItem* row) {
  // The old row is unmarked before the new one is marked; in this order, choosing the same row
  // again leaves it marked. Null just clears the selection.
  if (UIFriendItem* previous = selectedItem.Get()) previous->SetSelected(false);
  selectedItem = row;
  if (row) row->SetSelected(true);
}

void UIChat::Start() {
  if (ui::UIInput* input = inputSend.Get())
    if (ui::UILabel* label = input->label.Get()) label->SetMaxLineCount(1);
}

// The list base's own enable step stays out: the scene sets this window's grid and template.
void UIChat::OnEnable() { ClearChat(); }

// Overridden with an empty body so that the base class's disable step does not run for this
// window.
void UIChat::OnDisable() {}

void UIChat::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) CloseChatWindow();
}

void UIChat::ClearChat() {
  if (ui::UITextList* list = chatList.Get()) list->Clear();
}

void UIChat::ScrollToLatest() {
  if (ui::UITextList* list = chatList.Get()) list->SetScrollValue(1.0f);
}

void UIChat::SubmitMessage() {
  ui::UIInput* input = inputSend.Get();
  if (!input) return;
  const std::string text = input->value();
  if (text.empty()) return;
  ChatManager* chat = ChatManager::Instance();
  if (chat) {
    UIFriendItem* selected = SelectedFriend();
    // A private message needs both the private view and a selected row, whose FullChatID is the
    // address.
    if (chat->CurrentView == ChatManager::ChatView::Private && selected)
      chat->SendPrivateMessage(selected->FullChatID, text);
    else
      chat->PublishMessage(text);
  }
  input->SetValue("", true);
}

void UIChat::ClickToClearInput() {
  ui::UIInput* input = inputSend.Get();
  // Searches for the hint instead of comparing with it, so the field is also cleared when
  // characters were typed around the hint.
  if (input && Trim(input->value()).find(LocMan::Get("UI_TYPE_HERE")) != std::string::npos) input->SetValue("", true);
}

void UIChat::ClickUser() {
  ui::UILabel* label = chatLabel.Get();
  if (!label) return;
  // The link under the touch is the sender's id, which GetFormattedParagraph wrote into the url
  // tag.
  const std::string link = label->GetUrlAtScreenPosition(ui::UICamera::lastTouchPosition());
  if (link.empty()) return;
  Helpers::DebugLog("Clicked user: " + link);
  if (UIRemotePlayerPopupMenu* menu = UIRemotePlayerPopupMenu::Instance()) menu->ShowMenu(link);
}

void UIChat::CloseChatWindow() {
  SoundManagerWrapper::PlayClickSound();
  if (ChatManager* chat = ChatManager::Instance()) chat->HideChat();
}

std::string UIChat::EscapeMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Going byte by byte is fine for UTF-8, since the byte of '[' never occurs inside a longer
  // character. "[b]" grows from 3 to 6 bytes, so the reserved size is a starting point and not a
  // limit.
  for (const char ch : text) {
    if (ch == '[') out += kInertBracket;
    else out.push_back(ch);
  }
  return out;
}

std::string UIChat::GetFormattedParagraph(const std::string& userID, const std::string& message) {
  std::string text;
  // This call also fills text with the message body, so it has to come before text is used below.
  const std::string time = ChatManager::ExtractDateFromMessage(message, text);
  const std::string name = ChatManager::GetValueFromUserID(userID, false);
  return "[url=" + EscapeMarkup(userID) + "]" + time + " [FFC145FF]" + EscapeMarkup(name) + "[-]" + EscapeMarkup(text) +
         "[/url]";
}

std::string UIChat::FormatBatch(const std::vector<std::string>& senders, const std::vector<std::string>& messages) {
  std::string block;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // The two lists may differ in length. With three messages and two senders, the third gets an
    // empty sender and is skipped.
    const std::string sender = i < senders.size() ? senders[i] : std::string();
    if (sender.empty() || messages[i].empty()) continue;
    block += GetFormattedParagraph(sender, messages[i]) + "\n";
  }
  return block;
}

void UIChat::ReceiveMessageThreaded(const std::vector<std::string>& senders, const std::vector<std::string>& messages) {
  if (!gameObject().activeInHierarchy()) return;
  // The number is taken on arrival and after the check for an inactive window. A dropped batch
  // must not use one up, because AppendInOrder would wait for it and hold back everything after
  // it.
  StartCoroutine(ReceiveMessages(senders, messages, nextBatch_++));
}

// The lists are taken by value because the coroutine goes on after the caller's references may
// have ended.
engine::Routine UIChat::ReceiveMessages(std::vector<std::string> senders, std::vector<std::string> messages,
                                        std::uint64_t batch) {
  co_await engine::ToWorker();
  std::string block = FormatBatch(senders, messages);
  // Back on the main thread before any member is touched: finished_, nextToAppend_ and the widgets
  // are used there without a lock.
  co_await engine::ToMain();
  AppendInOrder(batch, std::move(block));
}

void UIChat::AppendInOrder(std::uint64_t batch, std::string block) {
  finished_[batch] = std::move(block);
  // Appends as long a run as is ready. If batch 1 finishes before batch 0, it stays in the map;
  // once 0 arrives, both are added in turn and the counter stands at 2.
  for (auto it = finished_.find(nextToAppend_); it != finished_.end(); it = finished_.find(nextToAppend_)) {
    // An empty block adds no line but still moves the counter on, so that later batches are not
    // stuck behind it.
    if (!it->second.empty())
      if (ui::UITextList* list = chatList.Get()) list->Add(it->second);
    finished_.erase(it);
    ++nextToAppend_;
  }
  ScrollToLatest();
}

// Adds its lines at once and takes no batch number, so they can appear ahead of threaded batches
// still being formatted.
void UIChat::ReceiveMessagesNonThreaded(const std::vector<std::string>& senders,
                                        const std::vector<std::string>& messages) {
  const std::string block = FormatBatch(senders, messages);
  if (!block.empty())
    if (ui::UITextList* list = chatList.Get()) list->Add(block);
  ScrollToLatest();
}

void UIChat::AddOnlineFriends(const std::optional<std::map<std::string, int>>& states) {
  Clear();
  BeforeAdd();
  if (!states || states->empty()) {
    SetFriendListEmpty();
    return;
  }
  if (ui::UILabel* label = lblWait.Get()) label->gameObject().SetActive(false);
  for (const auto& [id, status] : *states) {
    // Status 0 gets no row; any other status is shown as online.
    if (status == 0) continue;
    UIFriendItem* row = CreateItem();
    if (!row) break;
    row->SetItem(UIFriendItem::ItemView::Chat, ChatManager::GetValueFromUserID(id, false), 0,
                 ChatManager::GetValueFromUserID(id, true));
    // SubmitMessage addresses the friend by this whole id, while SetItem received just the two
    // values taken out of it.
    row->FullChatID = id;
    row->SetStatus(true);
  }
  if (!friendList.empty()) SetSelectedFriend(friendList.front().Get());
  AfterAdd();
}

void UIChat::SetFriendListEmpty() {
  if (engine::GameObject* row = baseItem.Get()) row->SetActive(false);
  if (ui::UILabel* label = lblWait.Get()) {
    label->gameObject().SetActive(true);
    label->SetText(LocMan::Get("UI_NO_FRIENDS"));
  }
  AfterAdd();
}

void UIChat::Clear() {
  for (auto& row : friendList) {
    if (UIFriendItem* item = row.Get()) {
      item->gameObject().SetActive(false);
      engine::Destroy(item->gameObject());
    }
  }
  friendList.clear();
  // The selected row was one of those just destroyed, so the selection must not outlive the list.
  selectedItem = nullptr;
  ReturnTemplateToGrid();
}

UIFriendItem* UIChat::CreateItem() {
  engine::GameObject* copy = AddRow(rowTemplate);
  if (!copy) return nullptr;
  UIFriendItem* item = copy->GetComponent<UIFriendItem>();
  if (!item) return nullptr;
  // Init and Parent are set before the row is handed out: OnClick uses Parent to report the
  // selection back to this window.
  item->Init();
  item->Parent = this;
  friendList.emplace_back(item);
  return item;
}

const engine::MessageTable* UIChat::Messages() const {
  static const auto table = engine::MessageTable::Of<UIChat>({
      {"SubmitMessage", &UIChat::SubmitMessage},
      {"ClickToClearInput", &UIChat::ClickToClearInput},
      {"ClickUser", &UIChat::ClickUser},
      {"CloseChatWindow", &UIChat::CloseChatWindow},
  });
  return &table;
}
