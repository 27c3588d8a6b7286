/*
 * Answers questions about the running match, such as who leads, team scores and ping, from the
 * room's players and the avatars in the scene. FromRoom fills a struct of replaceable functions,
 * and Current keeps one such struct per engine, so an answer put there by other code is what later
 * callers get. Avatars and room members are joined through the owner of the avatar's view.
 */
#include "multiplayer/results/MatchQueries.h"

#include "engine/Engine.h"
#include "missions/GameManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/player/RemotePlayer.h"
#include "services/rooms/RoomClient.h"

#include <algorithm>
#include <vector>

namespace {

using services::rooms::RoomMember;

// Gives nullptr outside a room or for an avatar without a view id, so callers must test the
// result.
const RoomMember* OwnerOf(const RemotePlayer& avatar) {
  const services::rooms::RoomClient& client = NetworkManager::Client();
  const services::rooms::CurrentRoom* room = client.Room();
  if (!room || avatar.ViewID == 0) return nullptr;
  return room->Player(client.ViewOwner(avatar.ViewID));
}

std::vector<RemotePlayer*> Avatars() {
  std::vector<RemotePlayer*> avatars;
  if (NetworkManager* network = NetworkManager::Instance()) {
    for (const engine::Ref<RemotePlayer>& ref : network->PlayersList)
      if (RemotePlayer* avatar = ref.Get()) avatars.push_back(avatar);
  }
  return avatars;
}

// Matches by user id. A member without an avatar scores 0 instead of dropping out of the ranking.
int ScoreOf(const RoomMember& member, const std::vector<RemotePlayer*>& avatars) {
  for (const RemotePlayer* avatar : avatars) {
    const RoomMember* owner = OwnerOf(*avatar);
    if (owner && owner->userId == member.userId) return avatar->ScoreXP;
  }
  return 0;
}

int KillsOfTeam(std::uint8_t team) {
  int kills = 0;
  for (const RemotePlayer* avatar : Avatars())
    if (avatar->curTeam == team) kills += avatar->Kills;
  return kills;
}

}  // namespace

MatchQueries& MatchQueries::Current() {
  struct Holder {
    MatchQueries queries = MatchQueries::FromRoom();
  };
  return engine::Engine::Current().Service<Holder>().queries;
}

MatchQueries MatchQueries::FromRoom() {
  MatchQueries q;
  q.winningPlayerName = []() -> std::optional<std::string> {
    const services::rooms::CurrentRoom* room = NetworkManager::Client().Room();
    if (!room || room->players.empty()) return std::nullopt;
    const std::vector<RemotePlayer*> avatars = Avatars();
    const RoomMember* best = nullptr;
    int bestScore = 0;
    for (const RoomMember& member : room->players) {
      const int score = ScoreOf(member, avatars);
      // The first member is taken whatever the score; after that only a strictly higher one wins.
      // Scores of 5, 9 and 9 give the second member.
      if (!best || score > bestScore) {
        best = &member;
        bestScore = score;
      }
    }
    return best->nickname;
  };
  q.teamScore = [](std::uint8_t team) {
    const GameManager* game = GameManager::Instance();
    if (game && game->CurrentGameMode == MultiplayerGameMode::CAPTURE_THE_FLAG) {
      const services::rooms::CurrentRoom* room = NetworkManager::Client().Room();
      // Capture the flag reads its score from the room, with -1 when there is no room; other modes
      // add up the kills of the team's avatars.
      return room ? MatchOptions::GetCTFScore(team, room->properties) : -1;
    }
    return KillsOfTeam(team);
  };
  q.winningTeam = [] {
    // Asks Current rather than q, so a replaced teamScore counts here too. Capturing q by
    // reference would dangle once FromRoom has returned.
    const MatchQueries& current = MatchQueries::Current();
    const int red = current.teamScore ? current.teamScore(1) : 0;
    const int blue = current.teamScore ? current.teamScore(2) : 0;
    if (red == blue) return std::uint8_t{0};
    return red > blue ? std::uint8_t{1} : std::uint8_t{2};
  };
  q.ping = [](const RemotePlayer& avatar) {
    const services::rooms::RoomClient& client = NetworkManager::Client();
    // The client's round trip belongs to this peer, so other players' avatars get -1.
    return avatar.IsMine && client.IsConnected() ? client.RoundTripTime() : -1;
  };
  q.countryIcon = [](const RemotePlayer& avatar) {
    const RoomMember* owner = OwnerOf(avatar);
    return owner ? MatchOptions::AsText(services::rooms::FindProperty(owner->properties, CustomProperties::PLAYER_COUNTRY))
                 : std::string();
  };
  q.switchToOppositeTeam = [](RemotePlayer& avatar) {
    // Team 2 becomes 1 and anything else becomes 2, so a player without a team lands on 2. The
    // avatar changes even when there is no local player to publish it for.
    avatar.curTeam = avatar.curTeam == 2 ? 1 : 2;
    services::rooms::RoomClient& client = NetworkManager::Client();
    const RoomMember* local = client.LocalPlayer();
    if (!local) return;
    services::rooms::PropertyTable table = local->properties;
    services::rooms::SetProperty(table, CustomProperties::PLAYER_TEAM, avatar.curTeam);
    client.SetPlayerProperties(client.LocalActor(), table);
  };
  return q;
}
