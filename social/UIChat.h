#pragma once

#include "core/widgets/UIBaseStore.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class UIInput;
class UILabel;
class UITextList;
}  // namespace ui
class UIFriendItem;

// The chat window: the lines of the active channel, the typed line, and the friends online.
class UIChat : public UIBaseStore {
 public:
  engine::Ref<UIFriendItem> selectedItem;
  engine::Ref<ui::UIInput> inputSend;
  engine::Ref<ui::UILabel> chatLabel;
  engine::Ref<ui::UILabel> lblWait;
  engine::Ref<ui::UITextList> chatList;
  std::vector<engine::Ref<UIFriendItem>> friendList;
  // The registered template the online rows are built from.
  std::string rowTemplate;

  UIFriendItem* SelectedFriend() const { return selectedItem.Get(); }
  void SetSelectedFriend(UIFriendItem* row);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ClearChat();
  void ScrollToLatest();
  void SubmitMessage();
  void ClickToClearInput();
  void ClickUser();
  void CloseChatWindow();
  void ReceiveMessageThreaded(const std::vector<std::string>& senders, const std::vector<std::string>& messages);
  void ReceiveMessagesNonThreaded(const std::vector<std::string>& senders, const std::vector<std::string>& messages);
  void AddOnlineFriends(const std::optional<std::map<std::string, int>>& states);
  void SetFriendListEmpty();
  void Clear();
  UIFriendItem* CreateItem();

  // One incoming line as the window shows it: a link to the sender around the time, the
  // coloured name and the text. The sender's name and text have their markup made inert, so
  // a player can neither colour nor forge lines.
  static std::string GetFormattedParagraph(const std::string& userID, const std::string& message);
  static std::string EscapeMarkup(const std::string& text);
  static std::string FormatBatch(const std::vector<std::string>& senders, const std::vector<std::string>& messages);

  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine ReceiveMessages(std::vector<std::string> senders, std::vector<std::string> messages,
                                  std::uint64_t batch);
  void AppendInOrder(std::uint64_t batch, std::string block);
  // Batches are formatted off the main thread and may finish out of order; each is appended
  // only after those that arrived before it.
  std::uint64_t nextBatch_ = 0;
  std::uint64_t nextToAppend_ = 0;
  std::map<std::uint64_t, std::string> finished_;
};
