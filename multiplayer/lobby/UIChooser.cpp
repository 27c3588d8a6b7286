/*
 * Steps through a list of key and value pairs with wrap-around and shows the chosen one. Both
 * arrows update SelectedIndex, copy that entry into SelectedItem and let SetSelected draw it, with
 * an icon and mode name or a map picture and text.
 */
#include "multiplayer/lobby/UIChooser.h"

#include "core/SoundManagerWrapper.h"
#include "core/text/LocMan.h"
#include "missions/LevelManager.h"
#include "multiplayer/MatchOptions.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

const engine::MessageTable* UIChooser::Messages() const {
  static const auto table = engine::MessageTable::Of<UIChooser>({
      {"MoveLeft", &UIChooser::MoveLeft},
      {"MoveRight", &UIChooser::MoveRight},
  });
  return &table;
}

void UIChooser::SetItems(std::vector<std::pair<std::string, std::string>> table) {
  items = std::move(table);
  // Selects through the left step, so a first fill at index 0 lands on the last entry and also
  // plays the click.
  MoveLeft();
}

void UIChooser::MoveLeft() {
  SoundManagerWrapper::PlayClickSound();
  if (items.empty()) return;
  const int last = static_cast<int>(items.size()) - 1;
  // With five entries, 0 wraps to 4 and 3 goes to 2; the min pulls an index left from a longer
  // list back into range, so 7 becomes 4.
  SelectedIndex = SelectedIndex <= 0 ? last : std::min(SelectedIndex - 1, last);
  SelectedItem = items[static_cast<std::size_t>(SelectedIndex)];
  SetSelected();
}

void UIChooser::MoveRight() {
  SoundManagerWrapper::PlayClickSound();
  if (items.empty()) return;
  SelectedIndex = SelectedIndex + 1 >= static_cast<int>(items.size()) ? 0 : SelectedIndex + 1;
  SelectedItem = items[static_cast<std::size_t>(SelectedIndex)];
  SetSelected();
}

void UIChooser::SetSelected() {
  if (Type == ChooserType::GameMode) {
    if (sprItemIcon) sprItemIcon->SetSpriteName(SelectedItem.second);
    const std::optional<MultiplayerGameMode> mode = MatchOptions::ObjectToGameMode(std::string_view(SelectedItem.first));
    if (lblItemName && mode) lblItemName->SetText(LocMan::Get(MatchOptions::GAMEMODE_LOCALE(*mode)));
    return;
  }
  if (texItem)
    if (const std::optional<std::string_view> icon = LevelManager::GetIconName(SelectedItem.first))
      texItem->SetMainTexture(std::string(*icon));
  if (lblItemName) lblItemName->SetText(SelectedItem.second);
}
