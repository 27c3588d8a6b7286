/*
 * Ties the widgets of a room row to the room they show; the lobby creates and fills the row, which
 * then handles its own join click.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/rooms/RoomClientTypes.h"

#include <string>

namespace ui {
class UILabel;
class UITexture;
}  // namespace ui
class UIMultiplayerLobby;

// One row of the custom-room list.
class UIMultiplayerRoomItem : public engine::Component {
 public:
  engine::Ref<ui::UILabel> lblRoomName, lblPlayers, lblGameMode;
  engine::Ref<ui::UITexture> mapIcon;
  engine::Ref<engine::GameObject> btnJoin;
  engine::Ref<UIMultiplayerLobby> parentLobby;
  // The room as last given to SetItem; a click joins by its name.
  services::rooms::RoomInfo ri;

  void SetItem(UIMultiplayerLobby& lobby, const std::string& map, const std::string& roomId, const std::string& mode,
               const services::rooms::RoomInfo& room);
  void SetJoinState(bool enabled, const std::string& reason);
  void ClickJoinOrCreateRoom();
  const engine::MessageTable* Messages() const override;
};
