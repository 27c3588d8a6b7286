// The carried flag of a networked player: the master's word that he took or gave up a flag,
// the carrier's own "PHF", the prop on his avatar, and the dropped flag asked for at his death.
#include "multiplayer/player/RemotePlayer.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/player/PlayerScoreItem.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/flags/TeamFlag.h"
#include "multiplayer/hud/MatchHudHooks.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "player/manager/PlayerManager.h"
#include "services/rooms/RoomClient.h"

#include <string_view>

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;

namespace {

// A flag's carrier is known in two ways: a property on his room member, which his own peer writes,
// and a prop on his avatar, which the other peers show. Pickup and drop calls are accepted from
// the master client only and then split by IsMine into those two roles. At death the owner reads
// the property, clears it and asks the master to show the flag where he fell. Team 0 stands for no
// flag throughout. The constant below is how long the popups stay.
constexpr float kPopupSeconds = 2.0f;

// Starts from a copy of the current properties and changes one entry, so the table sent still
// holds the player's other values.
void SetOwnHasFlag(std::uint8_t team) {
  if (!RoomConnection::HasClient()) return;
  services::rooms::RoomClient& client = RoomConnection::Client();
  const services::rooms::RoomMember* local = client.LocalPlayer();
  if (!local) return;
  services::rooms::PropertyTable table = local->properties;
  services::rooms::SetProperty(table, CustomProperties::PLAYER_HAS_FLAG, team);
  client.SetPlayerProperties(client.LocalActor(), table);
}

// Replaces only the first placeholder: "Took {0}" with "red" gives "Took red". A text without one
// comes back unchanged.
std::string Fill(std::string format, std::string_view value) {
  if (const auto at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, value);
  return format;
}

RemotePlayer* PlayerOfView(std::int32_t viewId) {
  if (viewId == 0) return nullptr;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>(true))
    if (player->ViewID == viewId) return player;
  return nullptr;
}

}  // namespace

// Returns 0 when there is no view or no client, which callers take as no owner.
std::int32_t RemotePlayer::OwnerActor() const {
  if (ViewID == 0 || !RoomConnection::HasClient()) return 0;
  return RoomConnection::Client().ViewOwner(ViewID);
}

// Reads the owner's room property, so it gives an answer on any peer, not just the carrier's. A
// missing room, owner or property counts as 0.
std::uint8_t RemotePlayer::GetPlayerHasFlagOfWhichTeam() const {
  const services::rooms::RoomClient* client = RoomConnection::HasClient() ? &RoomConnection::Client() : nullptr;
  const services::rooms::CurrentRoom* room = client ? client->Room() : nullptr;
  const services::rooms::RoomMember* owner = room ? room->Player(OwnerActor()) : nullptr;
  const int team = owner ? MatchOptions::AsInt(services::rooms::FindProperty(owner->properties,
                                                                              CustomProperties::PLAYER_HAS_FLAG))
                               .value_or(0)
                         : 0;
  // The range is checked before narrowing to a byte; otherwise 257 would wrap to 1 and pass for a
  // real team.
  if (team <= 0 || team > 255) {
    Helpers::DebugLogWarning("GetPlayerHasFlagOfWhichTeam: the player carries no flag");
    return 0;
  }
  return static_cast<std::uint8_t>(team);
}

// Builds the prop once and later calls return at once. It takes its first state from the room
// property, so a prop made while the player already carries a flag appears at once in the right
// colour; otherwise it starts hidden.
void RemotePlayer::CreateFlagProp() {
  if (flagObject) return;
  engine::GameObject* prop = engine::Instantiate(TeamFlag::PROP_TEMPLATE, &transform());
  TeamFlag* flag = prop ? prop->GetComponent<TeamFlag>() : nullptr;
  if (!flag) return;
  prop->transform().SetLocalPosition({-0.064f, 2.0f, -0.173f});
  prop->transform().SetLocalRotation(engine::Euler(0.0f, -159.6294f, 0.0f));
  flag->Type = FlagType::PROP;
  flagObject = flag;
  const std::uint8_t carried = GetPlayerHasFlagOfWhichTeam();
  if (carried != 0) {
    flag->Flag = carried;
    flag->SetFlagColor();
  }
  prop->SetActive(carried != 0);
}

// The owner publishes the property and tells the feed and his own screen; he gets no prop. Other
// peers show the prop instead.
void RemotePlayer::PickupFlag(std::uint8_t team) {
  if (!IsReady) return;
  if (IsMine) {
    SetOwnHasFlag(team);
    const std::string nick = RoomConnection::HasClient() ? RoomConnection::Client().NickName() : NickName;
    if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance()) feed->AddFlagEvent(curTeam, nick, team, FlagEvent::TAKEN);
    MatchHudHooks::SetPopupLabel(Fill(LocMan::Get("UI_MSG_YOU_TOOK"),
                                      Helpers::GetTeamColorLocaleString(team).value_or(std::string())) +
                                     " " + LocMan::Get("UI_MSG_FLAG"),
                                 kPopupSeconds);
    return;
  }
  CreateFlagProp();
  if (TeamFlag* prop = flagObject.Get()) {
    // The team comes from the call rather than the property, because the carrier's property update
    // may not have reached this peer yet.
    prop->Flag = team;
    prop->Type = FlagType::PROP;
    prop->SetFlagColor();
    prop->gameObject().SetActive(true);
  }
}

// For every event, replicas just hide the prop and the owner clears his property. Only SCORED goes
// on to the popup, sound and ASSIST score.
void RemotePlayer::DropFlag(FlagEvent event) {
  if (!IsMine) {
    if (TeamFlag* prop = flagObject.Get()) prop->gameObject().SetActive(false);
    return;
  }
  SetOwnHasFlag(0);
  if (event != FlagEvent::SCORED) return;
  MatchHudHooks::SetPopupLabel(
      Fill(LocMan::Get("UI_MSG_YOU_SCORE"), Helpers::GetTeamColorLocaleString(curTeam).value_or(std::string())),
      kPopupSeconds);
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::COLECT_PACKAGE, 1.0f);
  if (PlayerManager* manager = GetComponent<PlayerManager>())
    if (const auto assist = PlayerScoreItem::GetScoreItemByType(PlayerScoreItem::ScoreItem::ASSIST))
      manager->IncreasePlayerScore(*assist);
}

// Addressed to the base flag's view and sent to the master client alone, with this player's
// current position. Call it before the player is moved to a spawn point, or the flag would be
// placed there.
void RemotePlayer::FindFlagAndSendShowRPC(std::uint8_t team) {
  TeamFlag* base = TeamFlag::FindBaseFlag(team);
  if (!base || !RoomConnection::HasClient()) {
    engine::Log::Warning("FindFlagAndSendShowRPC: no base flag of team " + std::to_string(team));
    return;
  }
  const engine::Vector3 at = transform().position();
  RoomConnection::Client().Rpc(base->ViewID, "ShowDroppedFlag", RpcTarget::MasterClient,
                               {services::rooms::Vec3{at.x, at.y, at.z}});
}

// The carried team is read first because DropFlag resets the property to 0, and the last call
// still needs it. A player without a flag leaves nothing behind.
void RemotePlayer::DropFlagOnDeath() {
  if (!IsMine) return;
  const std::uint8_t carried = GetPlayerHasFlagOfWhichTeam();
  if (carried == 0) return;
  const std::string nick = RoomConnection::HasClient() ? RoomConnection::Client().NickName() : NickName;
  if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance()) feed->AddFlagEvent(curTeam, nick, carried, FlagEvent::DROPPED);
  DropFlag(FlagEvent::DROPPED);
  FindFlagAndSendShowRPC(carried);
}

void RemotePlayer::RegisterFlagCalls(services::rooms::RoomClient& client) {
  // Copied into both handlers, since this local is gone once registration returns. The copy still
  // refers to the client, which has to outlive them.
  const auto fromMaster = [&client](const RpcInfo& info) {
    const services::rooms::CurrentRoom* room = client.Room();
    if (room && info.sender != 0 && info.sender == room->masterActor) return true;
    engine::Log::Warning("RemotePlayer: ignored a flag call from actor " + std::to_string(info.sender) +
                         ", who is not the master client");
    return false;
  };
  client.RegisterRpc("PickupFlag", {ValueType::Byte}, [fromMaster](const RpcInfo& info, const std::vector<Value>& args) {
    const std::uint8_t team = std::get<std::uint8_t>(args[0]);
    // Only teams 1 and 2 can be picked up. In particular 0 is refused, as it would mean taking no
    // flag.
    if (!fromMaster(info) || (team != 1 && team != 2)) return;
    if (RemotePlayer* player = PlayerOfView(info.viewId)) player->PickupFlag(team);
  });
  client.RegisterRpc("DropFlag", {ValueType::Byte}, [fromMaster](const RpcInfo& info, const std::vector<Value>& args) {
    const std::uint8_t event = std::get<std::uint8_t>(args[0]);
    // The raw byte is checked before the cast, so a value above RETURNED never becomes a
    // FlagEvent.
    if (!fromMaster(info) || event > static_cast<std::uint8_t>(FlagEvent::RETURNED)) return;
    if (RemotePlayer* player = PlayerOfView(info.viewId)) player->DropFlag(static_cast<FlagEvent>(event));
  });
}
