/*
 * Rebuilds the scoreboard from the room's current players. Enabling the panel starts a coroutine
 * that waits, rebuilds and waits again until the refresh flag drops. Each rebuild updates the team
 * and winner labels, destroys the old rows, collects the players into temporary records, sorts
 * them and creates one item per record. Ping, icons, team scores and winners come from the
 * optional callbacks in MatchQueries, so each one is tested before it is called.
 */
#include "multiplayer/results/UIMultiplayerStatsPanel.h"

#include "core/Helpers.h"
#include "core/player/PlayerStatInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "missions/GameManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/results/MatchQueries.h"
#include "multiplayer/results/UIMultiplayerStatItem.h"
#include "services/rooms/RoomClient.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <string>

namespace {

// One player's values for a single rebuild. The avatar is a raw pointer that is used again after
// sorting, for ping and icon, so these records must not be kept beyond RefreshItems.
struct Row {
  PlayerStatInfo info;
  std::string roomUserId;
  const RemotePlayer* avatar = nullptr;
};

// Any team number other than 1 gets the blue name. Without an entry in the colour table the name
// comes back uncoloured.
std::string TeamName(std::uint8_t team) {
  const auto& colours = CustomProperties::TEAM_COLORS();
  const auto colour = colours.find(team);
  const std::string name = LocMan::Get(team == 1 ? "TEAM_RED" : "TEAM_BLUE");
  return colour != colours.end() ? Helpers::GetColoredString(colour->second, name) : name;
}

}  // namespace

void UIMultiplayerStatsPanel::OnEnable() {
  UIBaseStore::OnEnable();
  if (!statItems) statItems.emplace();
  refresh = true;
  // A loop still waiting from an earlier enable picks up the restored flag and carries on, so
  // starting another would give two loops refreshing the same rows.
  if (!loop_.IsRunning()) loop_ = StartCoroutine(RefreshLoop());
}

void UIMultiplayerStatsPanel::OnDisable() {
  // The loop is not stopped here; it sees the flag and ends by itself.
  refresh = false;
  UIBaseStore::OnDisable();
}

engine::Routine UIMultiplayerStatsPanel::RefreshLoop() {
  while (refresh) {
    co_await engine::WaitForSeconds(REFRESH_SECONDS);
    // The panel can be disabled during the wait, so the flag is checked again before any row is
    // touched.
    if (!refresh) break;
    RefreshItems();
  }
}

void UIMultiplayerStatsPanel::Clear() {
  if (!statItems || statItems->empty()) return;
  // A row object that is already gone gives null here and is skipped. The list is emptied
  // afterwards so that no reference to a destroyed row remains.
  for (const engine::Ref<UIMultiplayerStatItem>& row : *statItems)
    if (UIMultiplayerStatItem* item = row.Get()) engine::Destroy(&item->gameObject());
  statItems->clear();
  ReturnTemplateToGrid();
}

UIMultiplayerStatItem* UIMultiplayerStatsPanel::CreateItem() {
  engine::GameObject* row = AddItem();
  if (!row) return nullptr;
  row->SetActive(true);
  return row->GetComponent<UIMultiplayerStatItem>();
}

void UIMultiplayerStatsPanel::RefreshTeamLabels() {
  const GameManager* game = GameManager::Instance();
  if (!game || !GameManager::IsTeamGameMode(game->CurrentGameMode)) return;
  if (Team == 1 && lblRed) lblRed->SetText(LocMan::Get("TEAM_RED"));
  if (Team == 2 && lblBlue) lblBlue->SetText(LocMan::Get("TEAM_BLUE"));
  const MatchQueries& queries = MatchQueries::Current();
  switch (game->CurrentGameMode) {
    case MultiplayerGameMode::CAPTURE_THE_FLAG: {
      const services::rooms::CurrentRoom* room = NetworkManager::Client().Room();
      // In this mode a panel writes only its own team's score. With Team 0 there is no label to
      // write, and nothing happens.
      ui::UILabel* own = Team == 1 ? lblRedScore.Get() : Team == 2 ? lblBlueScore.Get() : nullptr;
      if (own && room) {
        const std::string_view key = Team == 1 ? CustomProperties::CTF_RED_SCORE : CustomProperties::CTF_BLUE_SCORE;
        std::string score = MatchOptions::AsText(services::rooms::FindProperty(room->properties, key));
        // An empty text is shown as 0, so the label reads "0/" followed by the maximum.
        if (score.empty()) score = "0";
        own->SetText(score + "/" + std::to_string(CustomProperties::CTF_MAX_SCORE));
      }
      break;
    }
    case MultiplayerGameMode::TEAM_DEATHMATCH:
    case MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP:
      // Here both score labels are filled whatever Team is, unlike capture the flag.
      if (queries.teamScore) {
        if (lblRedScore) lblRedScore->SetText(std::to_string(queries.teamScore(1)));
        if (lblBlueScore) lblBlueScore->SetText(std::to_string(queries.teamScore(2)));
      }
      break;
    default:
      break;
  }
}

void UIMultiplayerStatsPanel::RefreshWinnerLine() {
  if (!lblBest || !lblWinner) return;
  // The parent of lblBest is shown only once the game has ended, and the texts are left alone
  // until then. A missing game manager counts as not ended.
  engine::Transform* parent = lblBest->transform().parent();
  const GameManager* game = GameManager::Instance();
  const bool ended = game && game->IsGameEnded;
  if (parent) parent->gameObject().SetActive(ended);
  if (!ended) return;
  const MatchQueries& queries = MatchQueries::Current();
  if (GameManager::IsTeamGameMode(game->CurrentGameMode)) {
    lblBest->SetText(LocMan::Get("UI_BEST_TEAM"));
    // Team 0 stands for a draw, and a missing callback gives the same result.
    const std::uint8_t winner = queries.winningTeam ? queries.winningTeam() : 0;
    lblWinner->SetText(winner == 0 ? Helpers::GetColoredString(SaveManager::Colors::COLOR_GREEN, LocMan::Get("UI_MSG_MATCH_DRAW"))
                                   : TeamName(winner));
  } else {
    lblBest->SetText(LocMan::Get("UI_BEST_PLAYER"));
    // With no winner's name the label is cleared, so a name from an earlier round cannot stay.
    const std::optional<std::string> best = queries.winningPlayerName ? queries.winningPlayerName() : std::nullopt;
    lblWinner->SetText(best ? Helpers::GetColoredString(SaveManager::Colors::COLOR_GREEN, *best) : std::string());
  }
}

void UIMultiplayerStatsPanel::RefreshItems() {
  NetworkManager* network = NetworkManager::Instance();
  // Leaving before Clear keeps the last rows on screen when the room is gone.
  if (!network || !network->IsConnectedAndInRoom()) return;
  const services::rooms::RoomClient& client = NetworkManager::Client();
  const services::rooms::CurrentRoom* room = client.Room();
  if (!room) return;
  if (!statItems) statItems.emplace();

  RefreshTeamLabels();
  RefreshWinnerLine();
  Clear();
  BeforeAdd();
  network->RefreshPlayerList();

  const std::string localUser = client.UserId();
  RemotePlayer* own = network->remotePlayer.Get();
  std::vector<Row> rows;
  for (const engine::Ref<RemotePlayer>& ref : network->PlayersList) {
    const RemotePlayer* avatar = ref.Get();
    // The view id is the key to the owner below, so an avatar with id 0 is left out, as is one
    // whose owner is not in the room.
    if (!avatar || avatar->ViewID == 0) continue;
    const services::rooms::RoomMember* owner = room->Player(client.ViewOwner(avatar->ViewID));
    if (!owner) continue;
    // The team is read from the room member, not from the avatar.
    if (IsTeamView && MatchOptions::GetTeam(*owner) != Team) continue;
    // The own row always shows the local networked player's numbers.
    if (owner->userId == localUser && own && own->IsMine) avatar = own;
    Row row;
    row.info = PlayerStatInfo(owner->nickname, avatar->CloudID, avatar->Kills, avatar->Deaths, avatar->ScoreXP, avatar->Cash);
    row.roomUserId = owner->userId;
    row.avatar = avatar;
    rows.push_back(std::move(row));
  }
  // Equal scores keep their order from the player list, so tied rows follow that order. Scores 50,
  // 80, 50 become 80, first 50, second 50, with ranks 1, 2 and 3; ties do not share a rank.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.info.Score > b.info.Score; });

  const MatchQueries& queries = MatchQueries::Current();
  int rank = 0;
  for (const Row& row : rows) {
    UIMultiplayerStatItem* item = CreateItem();
    if (!item) continue;
    // Counted only after the item exists, so a row that could not be created leaves no gap in the
    // numbers.
    ++rank;
    // The own row is known by its room identity: two players may carry the same name.
    item->SetHighlight(!localUser.empty() && row.roomUserId == localUser);
    // A ping of -1 is passed on when there is no ping callback.
    const int ping = queries.ping ? queries.ping(*row.avatar) : -1;
    const std::string icon = queries.countryIcon ? queries.countryIcon(*row.avatar) : std::string();
    item->SetStats(icon, row.info.PlayerName, row.info.PlayerID, row.info.Kills, row.info.Deaths, row.info.Score, ping,
                   std::to_string(rank), row.info.IsVip);
    // Clear destroys just the rows listed here, so each created item has to be recorded.
    statItems->emplace_back(item);
  }
  AfterAdd();
  ++refreshCount_;
}
