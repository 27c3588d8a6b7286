/*
 * Shows one room of the list and joins it on a click. SetItem stores the room and fills the
 * labels, SetJoinState sets whether the button works, and a click hands the stored room name to
 * MatchmakingManager, so SetItem has to come before a useful click.
 */
#include "multiplayer/lobby/UIMultiplayerRoomItem.h"

#include "core/SoundManagerWrapper.h"
#include "core/text/LocMan.h"
#include "missions/LevelManager.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/lobby/UIMultiplayerLobby.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

const engine::MessageTable* UIMultiplayerRoomItem::Messages() const {
  static const auto table = engine::MessageTable::Of<UIMultiplayerRoomItem>(
      {{"ClickJoinOrCreateRoom", &UIMultiplayerRoomItem::ClickJoinOrCreateRoom}});
  return &table;
}

void UIMultiplayerRoomItem::SetItem(UIMultiplayerLobby& lobby, const std::string& map, const std::string& roomId,
                                    const std::string& mode, const services::rooms::RoomInfo& room) {
  parentLobby = lobby;
  // The row keeps its own copy, because the click comes after the list passed to UpdateRooms may
  // have changed.
  ri = room;
  if (lblRoomName) lblRoomName->SetText(roomId);
  if (lblGameMode) lblGameMode->SetText(mode);
  if (lblPlayers) lblPlayers->SetText(std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
  // A map without an icon leaves the picture as it was.
  if (mapIcon)
    if (const std::optional<std::string_view> icon = LevelManager::GetIconName(map)) mapIcon->SetMainTexture(std::string(*icon));
}

void UIMultiplayerRoomItem::SetJoinState(bool enabled, const std::string& reason) {
  engine::GameObject* button = btnJoin.Get();
  if (!button) return;
  if (ui::UIButton* widget = button->GetComponent<ui::UIButton>()) widget->SetIsEnabled(enabled);
  if (ui::UIBoxCollider* collider = button->GetComponent<ui::UIBoxCollider>()) collider->SetEnabled(enabled);
  // The reason is shown just for a disabled button; AddRow enables its rows and passes an empty
  // one.
  if (ui::UILabel* caption = button->GetComponentInChildren<ui::UILabel>(true))
    caption->SetText(enabled ? LocMan::Get("UI_BTN_JOIN") : reason);
}

void UIMultiplayerRoomItem::ClickJoinOrCreateRoom() {
  SoundManagerWrapper::PlayClickSound();
  // An empty name means no room has been stored, so the click sounds but joins nothing.
  if (ri.name.empty()) return;
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance()) matchmaking->JoinCustomGame(ri.name);
}
