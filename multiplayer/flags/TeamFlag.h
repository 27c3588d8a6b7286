#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "multiplayer/flags/FlagType.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Collider;
class Renderer;
}  // namespace engine
namespace services::rooms {
class RoomClient;
struct RpcInfo;
}  // namespace services::rooms
class RemotePlayer;

// A team's flag: the base flag standing at its team's base (a room object of the master), the
// dropped flag lying where a carrier fell (a child of its base flag while hidden), or the prop
// carried on an avatar. Every peer sees touches; the master alone judges them and tells the
// others what happened. Besides the property each carrier keeps ("PHF"), the master keeps its
// own record of who holds each flag from the moment it judges, so that two touches judged before
// the first carrier's property came back still find the flag taken.
class TeamFlag : public engine::Component {
 public:
  static constexpr std::string_view TEMPLATE = "TeamFlag";
  static constexpr std::string_view PROP_TEMPLATE = "PlayerPropFlag";
  static constexpr std::string_view RED_FLAG_LOCATION = "RedFlagLoc";
  static constexpr std::string_view BLUE_FLAG_LOCATION = "BlueFlagLoc";
  // The ground under a fallen carrier is looked for this far above and below his death point.
  static constexpr float DROP_PROBE_HEIGHT = 15.0f;

  FlagType Type = FlagType::PICKUP_DROP_OFF_POINT;
  bool IsOwned = false;
  engine::Material redMaterial;
  engine::Material blueMaterial;
  engine::Ref<engine::Renderer> flagRenderer;
  std::uint8_t Flag = 0;
  engine::Ref<TeamFlag> dropOffFlag;
  engine::Ref<TeamFlag> Parent;
  // The room-service view of a base flag; 0 for the dropped flag and the prop.
  std::int32_t ViewID = 0;

  void SetFlagColor();
  // Only a dropped flag takes a material this way.
  void SetFlagColor(const engine::Material& material);
  void SetFlagOwned(bool owned) { IsOwned = owned; }
  static bool CheckIfAnyPlayerHasThisFlag(std::uint8_t team);
  void RequestFlagProperties() {}

  // ---- Calls received on a base flag ----
  void RPC_SetFlagProperties(FlagType type, std::uint8_t team);
  // On the master, from the peer of a carrier who died.
  void ShowDroppedFlag(const engine::Vector3& position, std::int32_t sender);
  void ShowClientDroppedFlag(const engine::Vector3& position);
  void HideDroppedFlag();

  // The master's judgement of a player touching this flag.
  void JudgeTouch(RemotePlayer& toucher);

  // Where a dropped flag comes to rest for a carrier who died at `death`: on the ground found
  // within DROP_PROBE_HEIGHT above or below (lowered by one, the flag's own height), else that
  // far above the death point.
  static engine::Vector3 FindDropPoint(const engine::Vector3& death);

  // The base flag of a team among the scene's flags, or none.
  static TeamFlag* FindBaseFlag(std::uint8_t team);
  // The master creates both base flags as room objects at the map's flag locations (capture
  // the flag only, once per match).
  static void SpawnCTFFlags();
  // The flags' calls and the creation of the master's flags on the other peers.
  static void RegisterRoomCalls(services::rooms::RoomClient& client);
  // Whether either team has reached the captures that end a match.
  static bool IsCTFMatchEnd();

  // Master only: the actor judged to hold this base's flag now, or 0 (a holder who left the
  // room holds nothing).
  std::int32_t CarrierActor() const;
  // Master only: this base's flag lies where its carrier fell.
  bool IsLying() const { return lying_; }

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ApplyColors();
  void JudgeDroppedTouch(RemotePlayer& toucher, std::int32_t actor);
  void JudgeBaseTouch(RemotePlayer& toucher, std::int32_t actor);
  // Master only: the base flag whose flag this actor holds, or none.
  static TeamFlag* HeldBy(std::int32_t actor);

  std::int32_t carrierActor_ = 0;
  bool lying_ = false;
};
