// The mission controller's match half: the joined room, the round's start and end, the team
// scores and the round's HUD texts. Everything the room knows comes through MatchRoom.
#include "missions/GameManager.h"

#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/settings/PlatformManager.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "missions/waves/EnemyRegistry.h"
#include "player/body/FPSPlayer.h"
#include "player/hud/CharacterManager.h"
#include "player/input/InputControl.h"
#include "player/manager/MatchSession.h"
#include "player/manager/PlayerManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

#include <algorithm>

namespace {

// Set to 1 by the master in SetRoundStarted and read by GetRoundStarted on any peer in the room,
// so both must use the same key.
constexpr std::string_view ROUND_STARTED = "RS";
// These two properties are read as integers to decide scores and the match end, and as text to
// fill the score labels.
constexpr std::string_view CTF_RED = "CTFR";
constexpr std::string_view CTF_BLUE = "CTFB";
constexpr int TEAM_RED = 1;
constexpr int TEAM_BLUE = 2;
// The only timer kind FinishRound reacts to.
constexpr int ROUND_TIMER = 0;
// A team with more captures than this has won (the limit is five).
constexpr int CTF_WIN_ABOVE = 4;

// A label that is not set is skipped, so callers need no check of their own.
void ShowObject(const engine::Ref<ui::UILabel>& label, bool on) {
  if (label) label->gameObject().SetActive(on);
}

}  // namespace

bool GameManager::IsCaptureGameMode(MultiplayerGameMode mode) {
  return mode == MultiplayerGameMode::CAPTURE_THE_FLAG || mode == MultiplayerGameMode::CAPTURE_SUPPLIES;
}

// Copies the room's name, map, mode and custom flag into the controller. Without a joined room
// nothing is copied: a registered room is asked to reconnect, and the match is left either way.
void GameManager::InitRoom() {
  MatchRoom* room = MatchRoom::Current();
  if (!room || !room->IsConnectedAndInRoom()) {
    engine::Log::Warning("InitRoom: not in a room; reconnecting and leaving the match");
    if (room) room->Reconnect();
    ExitToMainMenu();
    return;
  }
  const MatchRoom::RoomState state = room->ReadRoom();
  room->EnterRoom(state.name);
  RoomName = state.name;
  MapName = state.map;
  // A mode that could not be read falls back to the mode numbered 0, and a missing custom flag
  // counts as not custom.
  SetMultiplayerGameMode(static_cast<MultiplayerGameMode>(state.mode.value_or(0)));
  IsNetworkGameCustom = state.custom.value_or(0) == 1;
  // Comes last, once the room's name, map and mode are in place.
  if (MatchSession* match = MatchSession::Current()) match->BeginPlayerBootstrap();
}

// The mode is stored in every case. Without a room, or for a mode with no icon, the previous icon
// and its label stay as they were.
void GameManager::SetMultiplayerGameMode(MultiplayerGameMode mode) {
  CurrentGameMode = mode;
  const MatchRoom* room = MatchRoom::Current();
  const std::string icon = room ? room->GameModeIcon(static_cast<int>(mode)) : std::string();
  if (icon.empty()) return;
  CurrentGameIcon = icon;
  SetObjectiveLabelIcon(CurrentGameIcon);
}

// ---- The round's start -----------------------------------------------------------------------

void GameManager::StartNetworkGame() {
  // A round that runs or has ended is not started again.
  if (IsMatchRunning || IsGameEnded) return;
  MatchRoom* room = MatchRoom::Current();
  // Done before the checkIfEnough test, so a repeated call subscribes again; by MatchRoom's
  // contract the later subscription replaces the earlier one.
  if (room) room->SubscribeRoundFinished();
  // checkIfEnough also marks a running StartCheck, which keeps a second polling routine from
  // starting beside it.
  if (checkIfEnough) return;
  checkIfEnough = true;
  StartCoroutine(StartCheck());
}

// Polls once a second until the round timer can start. The master waits for a second player, while
// the other peers wait for the master's started property. Clearing checkIfEnough from outside, as
// EndNetworkGame does, stops the routine.
engine::Routine GameManager::StartCheck() {
  while (checkIfEnough) {
    co_await engine::WaitForSeconds(1.0f);
    // The flag may have been cleared during the wait, in which case the room must not be touched
    // any more.
    if (!checkIfEnough) co_return;
    MatchRoom* room = MatchRoom::Current();
    if (!room || IsGameEnded) {
      checkIfEnough = false;
      co_return;
    }
    if (room->IsMasterClient()) {
      // One player alone keeps waiting; with two the count passes and the timer starts.
      if (room->PlayerCount() > 1) {
        checkIfEnough = false;
        room->StartRoundTimer();
      } else {
        SetObjectiveLabelWait();
      }
    } else if (GetRoundStarted()) {
      // GetRoundStarted has already set IsMatchRunning on this peer. The master's own flag is set
      // in SetRoundStarted instead.
      checkIfEnough = false;
      room->StartRoundTimer();
    } else {
      SetObjectiveLabelWait();
    }
  }
}

// Only the master publishes the start; on other peers the call does nothing, and they pick the
// property up through GetRoundStarted.
void GameManager::SetRoundStarted() {
  MatchRoom* room = MatchRoom::Current();
  if (!room || !room->IsMasterClient()) return;
  room->SetRoomInt(ROUND_STARTED, 1);
  IsMatchRunning = true;
}

// More than a query: when the property reads 1 it also marks the match as running here. After the
// round's end it returns false before that, so the flag cannot be raised again.
bool GameManager::GetRoundStarted() {
  MatchRoom* room = MatchRoom::Current();
  if (IsGameEnded || !room || !room->IsConnectedAndInRoom()) return false;
  if (room->RoomInt(ROUND_STARTED).value_or(0) != 1) return false;
  IsMatchRunning = true;
  return true;
}

void GameManager::FinishRound(int timerType) {
  if (timerType == ROUND_TIMER) EndNetworkGame();
}

// ---- The round's end -------------------------------------------------------------------------

void GameManager::EndNetworkGame() {
  // The end runs once. Later calls stop here, so neither the routines below nor the closing of the
  // room are repeated.
  if (IsGameEnded) return;
  MatchRoom* room = MatchRoom::Current();
  if (room) {
    room->CloseRoom();
    room->KillAllZombies();
  }
  IsMatchRunning = false;
  IsGameEnded = true;
  // Ends a StartCheck that is still polling for players.
  checkIfEnough = false;
  PlayerManager* player = PlayerManager::Instance();
  if (player) player->StopKillStreak();
  if (room) room->StopZombieLoops();
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseControls(true);
  if (player && player->fpsPlayer && player->fpsPlayer->InputComponent) player->fpsPlayer->InputComponent->CancelInput();
  if (CharacterManager* hud = CharacterManager::Instance()) hud->StopHUDRefresh();
  StartCoroutine(FadeOutHud());

  const bool team = IsTeamGame();
  // The final labels copy the text the HUD labels show now, while the winner is worked out afresh
  // from the scores.
  if (team) {
    if (teamBlueFinal && ctfBlue) teamBlueFinal->SetText(ctfBlue->text());
    if (teamRedFinal && ctfRed) teamRedFinal->SetText(ctfRed->text());
    const int winner = GetWinningTeam();
    std::string text;
    // GetWinningTeam returns 0 for a draw, which has no team name to format.
    if (winner == 0) {
      text = Helpers::GetColoredString(SaveManager::Colors::COLOR_GREEN, LocMan::Get("UI_MSG_MATCH_DRAW"));
    } else {
      text = TextFormat::Format(LocMan::Get("UI_TEAM_WINS"), {Helpers::GetTeamColorLocaleString(winner).value_or("")});
    }
    if (teamWin) teamWin->SetText(text);
  } else {
    if (lblFinishGame) lblFinishGame->SetColor(SaveManager::Colors::COLOR_WHITE);
    const std::optional<MatchRoom::RankedPlayer> best = GetWinningPlayer();
    // Without a ranked player the local player's name is shown, and without a room an empty one.
    SetWiningText(best ? best->nickName : room ? room->LocalNickName() : std::string());
  }
  // Both routines run side by side; the second waits four seconds before it hides the texts and
  // opens the results.
  StartCoroutine(FadeInMissionCompleted(team));
  StartCoroutine(CompleteNetworkGame());
}

engine::Routine GameManager::CompleteNetworkGame() {
  co_await engine::WaitForSeconds(4.0f);
  // Both banners are cleared, whichever of them was faded in, so neither covers the results.
  for (ui::TweenAlpha* tween : {tweenMissionComplete.Get(), tweenMissionCompleteTeam.Get()})
    if (tween)
      if (ui::UIWidget* widget = tween->gameObject().GetComponent<ui::UIWidget>()) widget->SetAlpha(0.0f);
  // The room is looked up again because it may have been unregistered during the wait.
  if (MatchRoom* room = MatchRoom::Current()) room->ShowResults();
}

// ---- Scores ----------------------------------------------------------------------------------

int GameManager::CalculateTeamScore(int team) {
  // Capture the flag reads the team's room property; other modes add up the kills of the team's
  // members, so kills of 3 and 2 give 5. An unreadable capture score is -1, whereas a kill sum
  // without a room is 0.
  MatchRoom* room = MatchRoom::Current();
  if (CurrentGameMode == MultiplayerGameMode::CAPTURE_THE_FLAG) {
    if (!room || !room->IsConnectedAndInRoom()) return -1;
    const std::optional<int> score = room->RoomInt(team == TEAM_RED ? CTF_RED : CTF_BLUE);
    if (!score) {
      engine::Log::Error("Fatal error: room properties is null!");
      return -1;
    }
    return *score;
  }
  int sum = 0;
  if (room)
    for (const MatchRoom::TeamMember& member : room->TeamMembers())
      if (member.team == team) sum += member.kills;
  return sum;
}

// Returns the team's number, or 0 for equal scores. Two unreadable capture scores are both -1 and
// so count as a draw.
int GameManager::GetWinningTeam() {
  const int red = CalculateTeamScore(TEAM_RED);
  const int blue = CalculateTeamScore(TEAM_BLUE);
  if (blue < red) return TEAM_RED;
  if (blue == red) return 0;
  return TEAM_BLUE;
}

std::optional<MatchRoom::RankedPlayer> GameManager::GetWinningPlayer() {
  MatchRoom* room = MatchRoom::Current();
  if (!room || !room->IsConnectedAndInRoom()) return std::nullopt;
  std::optional<std::vector<MatchRoom::RankedPlayer>> players = room->RankedPlayers();
  if (!players || players->empty()) return std::nullopt;
  // The stable sort keeps the room's order among equal scores: with 5, 7 and 7 the second player
  // wins, not the third.
  std::stable_sort(players->begin(), players->end(),
                   [](const MatchRoom::RankedPlayer& a, const MatchRoom::RankedPlayer& b) { return a.score > b.score; });
  return players->front();
}

bool GameManager::IsCTFMatchEnd() {
  MatchRoom* room = MatchRoom::Current();
  const std::optional<int> red = room ? room->RoomInt(CTF_RED) : std::nullopt;
  const std::optional<int> blue = room ? room->RoomInt(CTF_BLUE) : std::nullopt;
  // A score that cannot be read ends the match rather than letting it go on uncounted.
  if (!red || !blue) {
    engine::Log::Error("Fatal error: room properties is null!");
    return true;
  }
  // With 4 captures play goes on; the fifth ends it.
  return *red > CTF_WIN_ABOVE || *blue > CTF_WIN_ABOVE;
}

void GameManager::RefreshTeamScore() {
  if (!IsTeamGame()) return;
  if (IsCaptureGame()) {
    MatchRoom* room = MatchRoom::Current();
    const std::optional<std::string> red = room ? room->RoomText(CTF_RED) : std::nullopt;
    const std::optional<std::string> blue = room ? room->RoomText(CTF_BLUE) : std::nullopt;
    // Both texts are needed; if either is missing, the labels keep their last scores.
    if (red && blue) SetTeamLabelScore(*red, *blue);
    return;
  }
  SetTeamLabelScore(std::to_string(CalculateTeamScore(TEAM_RED)), std::to_string(CalculateTeamScore(TEAM_BLUE)));
}

// EndNetworkGame later copies these labels' texts into the final score.
void GameManager::SetTeamLabelScore(const std::string& red, const std::string& blue) {
  if (ctfRed) ctfRed->SetText(red);
  if (ctfBlue) ctfBlue->SetText(blue);
}

void GameManager::SetWiningText(const std::string& winnerName) {
  if (!lblFinishGame) return;
  const std::string name = Helpers::GetColoredString(SaveManager::Colors::COLOR_GREEN, winnerName);
  // The deathmatch text has a place for the name inside it; for other modes the name is appended.
  if (CurrentGameMode == MultiplayerGameMode::DEATHMATCH)
    lblFinishGame->SetText(TextFormat::Format(LocMan::Get("UI_WIN_PLAYER"), {name}));
  else
    lblFinishGame->SetText(LocMan::Get("UI_BEST_PLAYER") + name);
}

// ---- HUD texts -------------------------------------------------------------------------------

void GameManager::SetTeamTimer(const std::string& time) {
  // The swap from the objective label to the team counter happens on the first call only; later
  // calls just write the time.
  if (!teamTimerShown_) {
    teamTimerShown_ = true;
    if (lblObjective) lblObjective->gameObject().SetActive(false);
    if (teamCnt) teamCnt->SetActive(true);
  }
  if (ctfTimer) ctfTimer->SetText(time);
}

// Puts the objective label back in place of the team counter, if that is showing, before writing
// the time.
void GameManager::SetObjectiveLabelTime(const std::string& time) {
  if (teamCnt && teamCnt->activeSelf()) {
    ShowObject(lblObjective, true);
    teamCnt->SetActive(false);
  }
  if (lblObjective) lblObjective->SetText(TextFormat::Format(LocMan::Get("UI_MATCH_ENDS"), {time}));
}

void GameManager::SetObjectiveLabelWait() {
  // Once the match runs, the waiting text must not overwrite the countdown.
  if (IsMatchRunning) return;
  if (teamCnt && teamCnt->activeSelf()) {
    ShowObject(lblObjective, true);
    teamCnt->SetActive(false);
  }
  if (lblObjective) lblObjective->SetText(LocMan::Get("UI_MATCH_WAIT"));
}

void GameManager::SetPopupLabel(const std::string& text) {
  if (!lblPopup) return;
  lblPopup->gameObject().SetActive(true);
  lblPopup->SetText(text);
}

void GameManager::SetPopupLabel(const std::string& text, float hideAfterSeconds) {
  SetPopupLabel(text);
  // A hide still pending from an earlier popup would cut this one short. Shown for 3 seconds and
  // again for 3 at second 2, the popup goes at second 5, not 3.
  if (popupHide_.IsRunning()) StopCoroutine(popupHide_);
  popupHide_ = StartCoroutine(HidePopupTimed(hideAfterSeconds));
}

engine::Routine GameManager::HidePopupTimed(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  HidePopupLabel();
}

void GameManager::HidePopupLabel() {
  if (!lblPopup) return;
  lblPopup->SetText("");
  lblPopup->gameObject().SetActive(false);
}

// spectateHud is switched to the opposite of active, and the regular HUD refresh stops while
// active is true.
void GameManager::SetSpectateHUD(bool active) {
  if (spectateHud) spectateHud->SetActive(!active);
  CharacterManager* hud = CharacterManager::Instance();
  if (!hud) return;
  if (active)
    hud->StopHUDRefresh();
  else
    hud->StartHUDRefresh();
}

// ---- Network zombie templates ----------------------------------------------------------------

engine::GameObject* GameManager::GetZombiePrefabNetwork(ZombieType type) {
  // A type without a registered name and a failed instantiation end the same way: an error is
  // logged and nullptr returned, so callers must check.
  const std::optional<std::string_view> name = EnemyRegistry::Current().GetZombieName(type);
  engine::GameObject* made = nullptr;
  if (name)
    made = engine::Instantiate(std::string(*name) + std::string(EnemyRegistry::NETWORK_SUFFIX), engine::Vector3(0.0f),
                               engine::Identity());
  if (!made) {
    engine::Log::Error("GetZombiePrefabFromResources: ret is null");
    return nullptr;
  }
  // The object is handed out inactive; whoever uses it has to activate it.
  made->SetActive(false);
  return made;
}
