/*
 * Plays one or more online matches without a person, from the main menu to the pushed save, as a
 * chain of legs that Frame() advances. Once the start-up road is done it clicks through the lobby
 * into a matched or custom room, hands the play to a MatchBot until the round ends, then reads the
 * scores, leaves and compares the saved totals. It polls the scene, the room's properties and the
 * UI; Enter() restarts the leg's clocks, and Bound() turns a wait that lasts too long into a
 * failure. The one thing pushed to it is the log: a sink counts the save pushes under mutex_, and
 * the closing legs compare that count with the one taken at the round's end.
 */
#include "apps/ashfang/MatchRoad.h"

#include "apps/ashfang/HeadlessRoad.h"
#include "core/GameType.h"
#include "core/player/PlayerStats.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "engine/GameObject.h"
#include "frontend/MenuServices.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "missions/LevelManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/lobby/UIChooser.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/results/UIGameResults.h"
#include "player/hud/HUDButton.h"
#include "player/manager/PlayerManager.h"
#include "ui/UiDriver.h"

#include <array>
#include <cstdio>
#include <map>
#include <utility>

using services::rooms::FindProperty;
using M = MultiplayerGameMode;

namespace {

// Both prefixes end in a slash, so a control's name is appended as it stands.
constexpr const char* kLobby = "MultiplayerLobbyWindow/MatchmakingPanel/";
constexpr const char* kCustom = "MultiplayerLobbyWindow/CustomGamesPanel/";

// Unscaled game time each leg may take.
constexpr float kLobbySeconds = 30.0f;
// Covers the whole leg, the clicks through the custom game views included, not just the wait after
// the last click.
constexpr float kSearchSeconds = 90.0f;
// Holds for ROOM and for LOADING separately, since Enter() restarts the clock between them.
constexpr float kLoadingSeconds = 180.0f;
// How long a master waits for the players the match is for before it starts with those there.
constexpr float kRoundStartSeconds = 240.0f;
// Past the round's own length: the clocks of the peers and the master's end agree within this.
constexpr float kRoundGraceSeconds = 60.0f;
// After the end the players' last scores may still be on their way.
constexpr float kSettleSeconds = 1.5f;
// Running out of this is no failure: the road goes on to LEAVE, and SAVED judges the save.
constexpr float kResultsSeconds = 20.0f;
// A build whose match has no results view only waits for a save that may still be pushed.
constexpr float kLeaveSeconds = 60.0f;
// The results' countdown to the next match, then its matchmaking.
constexpr float kNextSeconds = UIGameResults::NEXT_GAME_SECONDS + kSearchSeconds + 30.0f;
// The longest wait for the push of a changed save; after it the road fails.
constexpr float kSaveSeconds = 20.0f;
// Pause presses that open nothing before the bot looks for another way out.

struct ModeNames {
  // The token is what ParseMode reads and the stage lines print; the button is the control's name
  // below kLobby.
  M mode;
  std::string_view token;
  std::string_view button;
};
// The size is written out: a sixth row needs a 6, and a row removed without lowering it leaves an
// entry whose empty token matches an empty name.
constexpr std::array<ModeNames, 5> kModes{{
    {M::SURVIVAL_COOP_PVE, "survival", "btnModeSurvival"},
    {M::TEAM_SURVIVAL_PVE_PVP, "team-survival", "btnModeTeamSurvival"},
    {M::DEATHMATCH, "deathmatch", "btnModeDeathmatch"},
    {M::TEAM_DEATHMATCH, "team-deathmatch", "btnModeTeamDeathmatch"},
    {M::CAPTURE_THE_FLAG, "ctf", "btnModeCaptureTheFlag"},
}};

// The dash keeps a value that was never read apart from a real zero.
std::string Field(const std::optional<int>& value) { return value ? std::to_string(*value) : "-"; }

// Null when there is no client, so callers have one pointer to test. They fetch it again for each
// use instead of keeping it across frames.
const services::rooms::CurrentRoom* Room() {
  return RoomConnection::HasClient() ? RoomConnection::Client().Room() : nullptr;
}

// No room, no such property and a value that is no number all read as 0; a caller cannot tell them
// from a stored 0.
int RoomInt(std::string_view key) {
  const services::rooms::CurrentRoom* room = Room();
  return room ? MatchOptions::AsInt(FindProperty(room->properties, key)).value_or(0) : 0;
}

// Takes a stored float only: a value of another type reads as 0, which RoundStarted() treats as no
// start time.
float RoomFloat(std::string_view key) {
  const services::rooms::CurrentRoom* room = Room();
  const services::rooms::Value* value = room ? FindProperty(room->properties, key) : nullptr;
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : 0.0f;
}

// Team survival is in this set and in TeamMode's, so its bot hunts zombies and the other team
// alike.
bool ZombieMode(M mode) { return mode == M::SURVIVAL_COOP_PVE || mode == M::TEAM_SURVIVAL_PVE_PVP; }
bool TeamMode(M mode) {
  return mode == M::TEAM_SURVIVAL_PVE_PVP || mode == M::TEAM_DEATHMATCH || mode == M::CAPTURE_THE_FLAG;
}

}  // namespace

// The match is exact, case included. Two longer spellings are accepted besides the table's:
// "capture-the-flag" gives the same mode as "ctf".
std::optional<MultiplayerGameMode> MatchRoad::ParseMode(std::string_view name) {
  for (const ModeNames& names : kModes)
    if (names.token == name) return names.mode;
  if (name == "capture-the-flag") return M::CAPTURE_THE_FLAG;
  if (name == "survival-coop") return M::SURVIVAL_COOP_PVE;
  return std::nullopt;
}

// Gives the table's token, so a mode that was parsed from "survival-coop" is printed as
// "survival".
std::string_view MatchRoad::ModeToken(MultiplayerGameMode mode) {
  for (const ModeNames& names : kModes)
    if (names.mode == mode) return names.token;
  return "?";
}

std::string_view MatchRoad::ModeButton(MultiplayerGameMode mode) {
  for (const ModeNames& names : kModes)
    if (names.mode == mode) return names.button;
  return {};
}

// The start-up road cannot be copied, so it is held by reference and must outlive this object.
MatchRoad::MatchRoad(ui::UiDriver& ui, const HeadlessRoad& startUp, MatchRoadOptions options)
    : ui_(ui), startUp_(startUp), options_(std::move(options)) {
  // The text is compared whole: if that log line were reworded, no push would be counted and a
  // changed save would end as a failure. The lock is needed because the log may speak from a
  // worker thread.
  sink_ = engine::Log::AddSink([this](const engine::LogEntry& entry) {
    std::lock_guard lock(mutex_);
    if (entry.text == "Successfully updated user data") ++pushes_;
  });
}

// The sink holds `this`, so it has to go before the object does.
MatchRoad::~MatchRoad() { engine::Log::RemoveSink(sink_); }

// The line is kept for Fail() to name, and flushed so that a reader of a pipe sees it at once.
void MatchRoad::Stage(const std::string& line) {
  lastStage_ = line;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Zeroing the retry wait lets the new leg's first Retry() pass at once. The settle time is not a
// leg clock: ResetMatch() clears it.
void MatchRoad::Enter(Leg leg) {
  leg_ = leg;
  legSeconds_ = 0.0f;
  retrySeconds_ = 0.0f;
  step_ = 0;
}

// Needs a live client. The map's name is kept to recognise the loaded match scene, and the master
// role as it was on arrival, so that a later change of master shows.
void MatchRoad::EnterRoom(const services::rooms::CurrentRoom& room, const std::string& arrival) {
  roomName_ = room.name;
  map_ = MatchOptions::AsText(FindProperty(room.properties, CustomProperties::MAP));
  master_ = RoomConnection::Client().IsMasterClient();
  Stage(arrival + std::string(ModeToken(options_.mode)) + " room on " + map_ + " with " +
        std::to_string(room.players.size()) + " players" + (master_ ? ", as its master" : ""));
  Enter(Leg::ROOM);
}

// Prints nothing and leaves the leg as it is; the reason waits in stopReason_. Releasing the bot
// lets go of the trigger and axes, which would otherwise stay held.
void MatchRoad::Fail(const std::string& reason) {
  failed_ = true;
  stopReason_ = "stopped after \"" + (lastStage_.empty() ? std::string("none") : lastStage_) + "\": " + reason;
  if (bot_) bot_->Release();
}

// The test of failed_ keeps the first reason: CustomRoomFrame() may already have failed in the
// same frame when SEARCH checks its bound.
void MatchRoad::Bound(float seconds, const std::string& waitingFor) {
  if (legSeconds_ >= seconds && !failed_) Fail(waitingFor);
}

// True at once, then false until the wait has run down. The wait shrinks only inside this call, so
// it must be polled each frame: with 1 s and frames of 0.25 s, the first call is true, the next
// four false, the sixth true.
bool MatchRoad::Retry(float every) {
  if (retrySeconds_ > 0.0f) {
    retrySeconds_ -= engine::Time::unscaledDeltaTime();
    return false;
  }
  retrySeconds_ = every;
  return true;
}

// Kills and missions come from the network part of the stored statistics, cash and experience from
// settings of their own. The statistics are parsed anew on each call, so a later call sees what
// was saved since.
MatchRoad::Totals MatchRoad::SavedTotals() {
  using Keys = SaveManager::SaveSettings;
  const PlayerStats stats(SaveManager::GetString(Keys::TOTAL_PLAYER_STATS, ""));
  return {static_cast<long long>(stats.GetStatInt(GameType::NETWORK, "tot_kills")),
          static_cast<long long>(stats.GetStatInt(GameType::NETWORK, "tot_missions_played")),
          SaveManager::GetInt(Keys::CASH, 0), SaveManager::GetInt(Keys::XP, 0)};
}

// The flag alone is not enough: with a start time of 0 and a duration of 300, RoundOver() would
// put the end at server time 300.
bool MatchRoad::RoundStarted() const { return RoomInt(CustomProperties::ROUND_STARTED) == 1 && RoomFloat(CustomProperties::START_TIME) > 0.0f; }

// Either sign will do: the local game says it has ended, or the server's clock has reached start
// plus duration. A start at 1000 with a duration of 300 is over at 1300.
bool MatchRoad::RoundOver() const {
  if (const GameManager* game = engine::FindObjectOfType<GameManager>(); game && game->IsGameEnded) return true;
  if (!RoundStarted() || !RoomConnection::HasClient()) return false;
  const float end = RoomFloat(CustomProperties::START_TIME) + static_cast<float>(RoomInt(CustomProperties::ROUND_DURATION));
  return RoomConnection::Client().ServerTime() >= end;
}

// Has to run while the match scene still stands, since it reads live avatars. Without a local
// avatar the kills, deaths and score stay unset and print as dashes.
void MatchRoad::ReadScores() {
  // The cash the match paid so far, as the HUD counts it.
  if (const PlayerManager* player = engine::FindObjectOfType<PlayerManager>()) cash_ = player->CurrentCash;
  RemotePlayer* self = MatchBot::LocalAvatar();
  if (self) {
    kills_ = self->Kills;
    deaths_ = self->Deaths;
    score_ = self->ScoreXP;
    team_ = self->curTeam;
  }
  // The scores every peer sees: the room's flag captures, else the players' kills.
  std::map<int, int> teams;
  std::string best;
  // Below zero, so that a player without kills still becomes the first best. A higher count clears
  // the tie: kills of 3, 3, 5 leave a sole winner, 3, 5, 5 a tie.
  int bestKills = -1;
  bool tie = false;
  if (NetworkManager* network = engine::FindObjectOfType<NetworkManager>()) {
    // Without this the list is as old as the last time it was refreshed.
    network->RefreshPlayerList();
    for (const engine::Ref<RemotePlayer>& ref : network->PlayersList) {
      const RemotePlayer* player = ref.Get();
      if (!player || player->ViewID == 0) continue;
      teams[player->curTeam] += player->Kills;
      if (player->Kills > bestKills) {
        bestKills = player->Kills;
        best = player->NickName;
        tie = false;
      } else if (player->Kills == bestKills) {
        tie = true;
      }
    }
  }
  if (options_.mode == M::CAPTURE_THE_FLAG) {
    // Replaces the kill sums gathered above: captures decide this mode. Team 1 is red and 2 is
    // blue.
    teams[1] = RoomInt(CustomProperties::CTF_RED_SCORE);
    teams[2] = RoomInt(CustomProperties::CTF_BLUE_SCORE);
  }
  if (TeamMode(options_.mode)) {
    // Indexing the map adds a missing team with 0, so a side without players still gets a score.
    const int red = teams[1], blue = teams[2];
    teamScores_ = "red " + std::to_string(red) + " blue " + std::to_string(blue);
    winner_ = red == blue ? "draw" : red > blue ? "red" : "blue";
  } else if (options_.mode == M::DEATHMATCH) {
    // A top count of zero is a draw too, even with one player in the room.
    winner_ = bestKills <= 0 || tie ? "draw" : best;
  } else {
    winner_ = "-";
  }
}

// Runs one leg per call. A leg that enters another returns, so the new one starts with the next
// frame; the clocks are advanced first.
void MatchRoad::Frame() {
  if (Finished()) return;
  const float dt = engine::Time::unscaledDeltaTime();
  legSeconds_ += dt;
  // Rests on the order of Leg's enumerators: the round has to stay between these two. The wait for
  // the round to start counts as match time.
  if (leg_ >= Leg::ROUND_START && leg_ <= Leg::RESULTS) {
    ++matchFrames_;
    matchSeconds_ += dt;
  }
  switch (leg_) {
    case Leg::START_UP:
      if (startUp_.Done()) {
        // Taken after the start-up, so that what it changed is not counted as the match's gain.
        // The copy makes the summary show +0 until SAVED reads the totals again.
        before_ = SavedTotals();
        after_ = before_;
        Enter(Leg::LOBBY);
      }
      return;

    case Leg::LOBBY: {
      if (ui_.IsShown(std::string(kLobby) + "btnPlay")) {
        lobbyOpened_ = true;
        int level = 0;
        // Asked before any mode is clicked, so a locked mode fails at once with the level it needs
        // instead of running into the search's time limit.
        const bool locked = MatchmakingManager::CheckIfLocked(options_.mode, level);
        if (locked) {
          return Fail(std::string(ModeToken(options_.mode)) + " needs level " + std::to_string(level) +
                      "; this account is below it");
        }
        Stage("lobby: the multiplayer lobby is open");
        Enter(Leg::SEARCH);
        return;
      }
      if (Retry()) ui_.Click("btnMulti");
      return Bound(kLobbySeconds, "the main menu's multiplayer button never opened the lobby");
    }

    case Leg::SEARCH: {
      // A created custom room is entered at once; its game starts from the created view's button.
      const bool created = !options_.room || *options_.room != "new" || step_ >= 5;
      // A room made with "new" waits for step 5, by which time its id has been printed.
      // Matchmaking and joining by id go on as soon as the client is in a room.
      if (created && RoomConnection::HasClient() && RoomConnection::Client().InRoom()) {
        EnterRoom(*Room(), "room: in a ");
        return;
      }
      if (options_.room) {
        CustomRoomFrame();
      } else {
        SearchFrame();
      }
      return Bound(kSearchSeconds, options_.room ? "the custom room was never entered" : "matchmaking never found or made a room");
    }

    case Leg::ROOM:
    case Leg::LOADING: {
      RemotePlayer* self = MatchBot::LocalAvatar();
      const GameManager* game = engine::FindObjectOfType<GameManager>();
      // The scene's name has to match as well, so an avatar and a game manager found in some other
      // scene do not count as arrival.
      if (self && game && LevelManager::GetActiveScene() == map_) {
        const services::rooms::CurrentRoom* room = Room();
        roomPlayers_ = room ? static_cast<int>(room->players.size()) : 0;
        team_ = self->curTeam;
        Stage("match: on " + map_ + ", the local player is in the match" +
              (TeamMode(options_.mode) ? " (team " + std::to_string(team_) + ")" : std::string()) + "; " +
              std::to_string(roomPlayers_) + " players in the room");
        // The two round legs use the bot without a test, so it must exist before ROUND_START is
        // entered.
        bot_ = std::make_unique<MatchBot>(ui_, ZombieMode(options_.mode), TeamMode(options_.mode),
                                          options_.mode == M::CAPTURE_THE_FLAG, options_.seed);
        Enter(Leg::ROUND_START);
        return;
      }
      // Entering LOADING also switches off the click below, which is meant for the menu's view
      // only.
      if (leg_ == Leg::ROOM && !LevelManager::IsMainMenu()) Enter(Leg::LOADING);
      if (leg_ == Leg::ROOM && options_.room && *options_.room == "new" && Retry(1.0f))
        ui_.Click(std::string(kCustom) + "cntCreatedGame/btnRejoinCreated");
      if (RoomConnection::HasClient() && !RoomConnection::Client().InRoom())
        return Fail("the room was left before the match scene started");
      return Bound(kLoadingSeconds, "the match scene never started the local player");
    }

    case Leg::ROUND_START: {
      // The bot already moves and fights while the room waits for its round.
      bot_->Frame();
      if (RoundStarted()) {
        roundStarted_ = true;
        roundDuration_ = static_cast<float>(RoomInt(CustomProperties::ROUND_DURATION));
        const services::rooms::CurrentRoom* room = Room();
        Stage("round: started, " + std::to_string(static_cast<int>(roundDuration_)) + " s, " +
              std::to_string(room ? room->players.size() : 0) + " players");
        Enter(Leg::ROUND);
        return;
      }
      // Not a failure: the road leaves in the usual way and still checks the save.
      if (legSeconds_ >= kRoundStartSeconds) {
        Stage("round: never started within " + std::to_string(static_cast<int>(kRoundStartSeconds)) +
              " s (the room's round flag stayed off); leaving");
        bot_->Release();
        Enter(Leg::LEAVE);
      }
      return;
    }

    case Leg::ROUND: {
      if (!RoundOver()) {
        bot_->Frame();
        if (!RoomConnection::Client().InRoom()) return Fail("the room was lost during the round");
        // A round of 300 s fails 360 s after this leg began.
        return Bound(roundDuration_ + kRoundGraceSeconds, "the round never ended");
      }
      // From here no input is given, while the settle time lets late scores arrive before they are
      // read.
      bot_->Release();
      settleSeconds_ += dt;
      if (settleSeconds_ < kSettleSeconds) return;
      roundEnded_ = true;
      if (const services::rooms::CurrentRoom* room = Room()) roomPlayers_ = static_cast<int>(room->players.size());
      // True when the master's role passed to this client after it arrived.
      tookOver_ = !master_ && RoomConnection::Client().IsMasterClient();
      ReadScores();
      {
        std::lock_guard lock(mutex_);
        // Only pushes beyond this count are taken as the match's save, so it has to be noted
        // before RESULTS begins.
        pushesAtEnd_ = pushes_;
      }
      Stage("round: ended; winner " + winner_ + (teamScores_ == "-" ? std::string() : ", " + teamScores_) +
            "; kills " + Field(kills_) + ", deaths " + Field(deaths_) + ", score " + Field(score_) + "; bot fired " +
            std::to_string(bot_->FireFrames()) + " frames, hunted " + std::to_string(bot_->HuntFrames()));
      Enter(Leg::RESULTS);
      return;
    }

    case Leg::RESULTS: {
      const GameManager* game = engine::FindObjectOfType<GameManager>();
      int pushes = 0;
      {
        std::lock_guard lock(mutex_);
        pushes = pushes_;
      }
      const bool shown = ui_.IsShown("GameResults/container");
      if (shown && results_ == "none") {
        results_ = "shown";
        Stage("results: the match results are up");
      }
      // When the push comes before the results view of an ended game, the view gets up to 1.5 s to
      // appear, so that results_ can still record it.
      if (pushes > pushesAtEnd_ && (shown || !game || !game->IsGameEnded || legSeconds_ > kSettleSeconds)) {
        Stage("results: the match's save was pushed");
        // Counts only matches whose push was seen here. With two matches asked for, the first
        // leads to NEXT and the second to LEAVE.
        if (++played_ < options_.matches) {
          Stage("results: staying for the next match (" + std::to_string(played_ + 1) + " of " +
                std::to_string(options_.matches) + ")");
          Enter(Leg::NEXT);
          return;
        }
        Enter(Leg::LEAVE);
        return;
      }
      if (legSeconds_ >= kResultsSeconds) {
        Stage(std::string("results: ") + (results_ == "shown" ? "shown, no save pushed" : "the match scene showed no results and pushed no save") +
              " within " + std::to_string(static_cast<int>(legSeconds_)) + " s");
        Enter(Leg::LEAVE);
      }
      return;
    }

    case Leg::NEXT: {
      // The results' countdown leads through the matchmaking scene into the next room.
      const services::rooms::CurrentRoom* room = RoomConnection::HasClient() && RoomConnection::Client().InRoom() ? Room() : nullptr;
      // The old room may still be joined during the countdown; a different name tells the next one
      // from it.
      if (room && room->name != roomName_ && !LevelManager::IsMainMenu()) {
        ResetMatch();
        EnterRoom(*room, "room: on to the next match, a ");
        return;
      }
      // Fails at once, since waiting out the long limit in the menu would bring no match.
      if (LevelManager::IsMainMenu()) return Fail("the results led back to the main menu instead of the next match");
      return Bound(kNextSeconds, "the results' countdown never led into the next match");
    }

    case Leg::LEAVE: {
      if (LevelManager::IsMainMenu()) {
        Stage("menu: back in the main menu");
        Enter(Leg::SAVED);
        return;
      }
      if (Retry(1.0f)) {
        // As a player leaves: the results' own way out where it is up, else the pause panel's
        // leave button and its confirmation.
        std::string_view button = HUDButton::BTN_PAUSE;
        // The last step comes first: the confirmation is tried before the buttons that lead to it,
        // so one still shown beneath is not clicked again.
        for (std::string_view shown : {std::string_view("PopupExit/btnPositive"), std::string_view("btnExitToMenu"),
                                       std::string_view("btnNetworkLeaveGame")})
          if (ui_.IsShown(shown)) {
            button = shown;
            break;
          }
        const ui::TouchResult click = ui_.Click(button);
        // Kept for the time limit's message, which then names the last button and why it refused.
        leaveTried_ = std::string(button) + (click ? " took the click" : " refused the click: " + click.reason);
      }
      return Bound(kLeaveSeconds, "the match scene never led back to the main menu (last: " + leaveTried_ + ")");
    }

    case Leg::SAVED: {
      int pushes = 0;
      {
        std::lock_guard lock(mutex_);
        pushes = pushes_;
      }
      // Read again each frame, so a change saved late is still seen. The comparison is with the
      // totals before the first match, not just the last one.
      after_ = SavedTotals();
      const bool changed = after_.kills != before_.kills || after_.missions != before_.missions ||
                           after_.cash != before_.cash || after_.xp != before_.xp;
      // A changed save waits for its push; an unchanged one has nothing to send.
      if (changed && pushes <= pushesAtEnd_ && legSeconds_ < kSaveSeconds) return;
      saved_ = !changed || pushes > pushesAtEnd_;
      Stage("save: multi_tot_kills " + std::to_string(after_.kills) + ", multi_tot_missions_played " +
            std::to_string(after_.missions) + ", cash " + std::to_string(after_.cash) + ", xp " +
            std::to_string(after_.xp) + (saved_ ? (changed ? "; pushed" : "; nothing changed") : "; NOT pushed"));
      if (!saved_) return Fail("the match's save never reached the backend");
      Enter(Leg::DONE);
      return;
    }

    case Leg::DONE: return;
  }
}

// Clears what belongs to one match. The match clock, the played count and the totals from before
// run on over all matches; room, map and master are set by the EnterRoom() that follows. A settle
// time left standing would let the next round's scores be read too early.
void MatchRoad::ResetMatch() {
  bot_.reset();
  tookOver_ = false;
  roomPlayers_ = 0;
  roundStarted_ = roundEnded_ = false;
  roundDuration_ = settleSeconds_ = aloneSeconds_ = 0.0f;
  winner_ = teamScores_ = "-";
  kills_.reset();
  deaths_.reset();
  score_.reset();
  cash_.reset();
  results_ = "none";
}

// Picks the mode, presses play, then idles in step 2 until SEARCH sees the room. A refused click
// leaves the step unchanged, so it is tried again after the retry wait.
void MatchRoad::SearchFrame() {
  switch (step_) {
    case 0: {
      if (!Retry()) return;
      const std::string button = std::string(kLobby) + std::string(ModeButton(options_.mode));
      if (!ui_.Click(button)) return;
      step_ = 1;
      return;
    }
    case 1: {
      if (!Retry()) return;
      if (!ui_.Click(std::string(kLobby) + "btnPlay")) return;
      Stage("matchmaking: searching for a " + std::string(ModeToken(options_.mode)) + " match");
      step_ = 2;
      return;
    }
    default: return;
  }
}

// Creating runs through steps 0 to 5, joining through 0, 1, 10 and 11. The one Retry() ahead of
// the switch spaces the clicks of both ways, and neither ends by itself: SEARCH notices the room.
void MatchRoad::CustomRoomFrame() {
  const bool create = *options_.room == "new";
  const std::string custom(kCustom);
  if (!Retry()) return;
  switch (step_) {
    case 0:
      if (ui_.Click(std::string(kLobby) + "btnCustomGames")) step_ = 1;
      return;
    case 1:
      if (ui_.Click(custom + (create ? "cntCustomGame/btnShowCreate" : "cntCustomGame/btnShowFind"))) step_ = create ? 2 : 10;
      return;
    case 2: {
      // The chooser turns through the modes; the bot turns it to its own.
      const std::string chooser = custom + "cntCreateGame/gameModeChooser";
      const UIChooser* modes = nullptr;
      // Picked by object name among the active ones, as other choosers may be in the scene.
      for (const UIChooser* candidate : engine::FindObjectsOfType<UIChooser>())
        if (candidate->gameObject().name() == "gameModeChooser" && candidate->gameObject().activeInHierarchy()) modes = candidate;
      if (!modes) return;
      if (modes->SelectedItem.first == MatchOptions::ModeName(options_.mode)) {
        step_ = 3;
        return;
      }
      // Measured from the start of SEARCH, so the earlier steps use up part of these 15 s.
      if (legSeconds_ > kLobbySeconds / 2) return Fail("the custom game's mode chooser has no " + std::string(ModeToken(options_.mode)));
      ui_.Click(chooser + "/btnRight");
      // Drops the wait that Retry() just set, so the chooser turns again on the next frame.
      retrySeconds_ = 0.0f;
      return;
    }
    case 3:
      if (ui_.Click(custom + "cntCreateGame/btnCreateGame")) step_ = 4;
      return;
    case 4: {
      // The step is repeated until the label has text. The printed id is what another run passes
      // as its room to join this one.
      const std::string id = ui_.LabelText(custom + "cntCreatedGame/lblGameID").value_or("");
      if (id.empty()) return;
      Stage("room: created the custom room " + id);
      step_ = 5;
      return;
    }
    case 5: return;
    case 10:
      if (ui_.Type(custom + "cntFindGame/inputGameID", *options_.room)) step_ = 11;
      return;
    case 11:
      // The room list may not name the room yet: the failure's notice is closed, as a player
      // taps it away, and the join asked again until the list does.
      for (const char* notice : {"PopupNotice/btnPositive", "ConnectionNotice/btnPositive"})
        if (ui_.IsShown(notice)) ui_.Click(notice);
      ui_.Click(custom + "cntFindGame/btnFindGame");
      // Asks for the join again after a second, whatever Retry()'s own default is.
      retrySeconds_ = 1.0f;
      return;
    default: return;
  }
}

// Empty until the lobby has opened; after that it can be asked at any point, and what was not
// reached prints as a dash or "not started". Winner, kills and score are those of the latest
// match, while the saved gains, time and frames cover the whole run.
std::string MatchRoad::Summary() const {
  if (!lobbyOpened_) return {};
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", matchSeconds_);
  return "summary: match " + std::string(ModeToken(options_.mode)) + ", room " + roomName_ + ", map " + map_ +
         ", master " + (master_ ? "yes" : tookOver_ ? "took over" : "no") + ", players " + std::to_string(roomPlayers_) + ", team " +
         std::to_string(team_) + ", round " + (roundEnded_ ? "ended" : roundStarted_ ? "started" : "not started") +
         ", winner " + winner_ + ", team scores " + (teamScores_ == "-" ? "-" : teamScores_) + ", kills " +
         Field(kills_) + ", deaths " + Field(deaths_) + ", score " + Field(score_) + ", cash " + Field(cash_) +
         ", results " + results_ + ", saved multi_tot_kills " + std::to_string(after_.kills) + " (+" +
         std::to_string(after_.kills - before_.kills) + "), multi_tot_missions_played " + std::to_string(after_.missions) +
         " (+" + std::to_string(after_.missions - before_.missions) + "), cash " + std::to_string(after_.cash) + " (+" +
         std::to_string(after_.cash - before_.cash) + "), xp " + std::to_string(after_.xp) + " (+" +
         std::to_string(after_.xp - before_.xp) + "), match time " + time + " s, frames " + std::to_string(matchFrames_) +
         (options_.matches > 1 ? ", matches " + std::to_string(played_) : std::string());
}
