/*
 * Counts down the get-ready, respawn and round times against the room service's clock. StartTimer
 * picks the duration and lets Refresh find the reference time, while StartFrom is handed one.
 * FixedUpdate then feeds the server time to Tick, which works out the time left, updates the label
 * and raises the finished event at zero. All timers write to the same shared set of label
 * callbacks.
 */
#include "multiplayer/NetworkTimer.h"

#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "missions/GameManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"

#include <cmath>

namespace {
// The labels are static and outlive a scene's objects, so this registered reset is what empties
// them.
const bool registered = engine::GlobalState::Register("NetworkTimer", [] { NetworkTimer::CurrentLabels() = {}; });
}

NetworkTimer::Labels& NetworkTimer::CurrentLabels() {
  static Labels labels;
  return labels;
}

// Gives whole seconds. A round's length comes from the room; if it cannot be read, the previous
// Duration stays, which is 0 on a new timer.
int NetworkTimer::DurationOfKind() const {
  switch (TimrType) {
    case TimerType::GET_READY: return READY_TIME;
    case TimerType::RESPAWN: return engine::Application::isEditor() ? 5 : RESPAWN_TIME;
    case TimerType::ROUND: {
      const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
      const std::optional<int> seconds =
          room ? MatchOptions::AsInt(services::rooms::FindProperty(room->properties, CustomProperties::ROUND_DURATION))
               : std::nullopt;
      if (!seconds) {
        engine::Log::Error("NetworkTimer: RD key not found in room props!");
        return Duration;
      }
      return *seconds;
    }
    case TimerType::WARMUP: return Duration;
  }
  return Duration;
}

// Also restarts a finished timer. isFinished must be cleared, because Tick stops a timer at zero
// only while it is false and would otherwise raise the finished event at every step.
void NetworkTimer::StartTimer() {
  Duration = DurationOfKind();
  Refresh();
  isRunning = true;
  isFinished = false;
}

void NetworkTimer::StartFrom(float reference) {
  Duration = DurationOfKind();
  referenceTime = reference;
  isRunning = true;
  isFinished = false;
}

// Sets the reference time by role: a player's timer starts now and records it in the player's
// properties, the master starts the round now and publishes it, and other peers adopt the master's
// start.
void NetworkTimer::Refresh() {
  services::rooms::RoomClient& client = RoomConnection::Client();
  const float now = NetworkManager::PublishedNow();
  if (TimrType != TimerType::ROUND) {
    // Set before the player is looked up, so the countdown has its reference even with no player
    // to record it on.
    referenceTime = now;
    const services::rooms::RoomMember* local = client.LocalPlayer();
    if (!local) return;
    services::rooms::PropertyTable table = local->properties;
    if (MatchOptions::SetCustomProperty(table, CustomProperties::RESPAWN_WARMUP_READY_TIME, now))
      client.SetPlayerProperties(client.LocalActor(), table);
    return;
  }
  const services::rooms::CurrentRoom* room = client.Room();
  if (!room) return;
  if (client.IsMasterClient()) {
    referenceTime = now;
    services::rooms::PropertyTable table = room->properties;
    if (MatchOptions::SetCustomProperty(table, CustomProperties::START_TIME, now)) client.SetRoomProperties(table);
    return;
  }
  // 0 is the value of a room whose round has not started: counting from it would end the round
  // at once.
  const services::rooms::Value* start = services::rooms::FindProperty(room->properties, CustomProperties::START_TIME);
  // A missing property or one that is not a float gives null and is treated like a round that has
  // not started.
  const float* published = start ? std::get_if<float>(start) : nullptr;
  if (published && *published != 0.0f) {
    referenceTime = *published;
    return;
  }
  if (room->players.size() > 1) {
    engine::Log::Warning("NetworkTimer: the room has no round start yet; keeping the last reference");
  } else {
    if (CurrentLabels().objectiveWait) CurrentLabels().objectiveWait();
    engine::Log::Warning("NetworkTimer: alone in the room and no round start");
  }
}

// Raises no event and leaves isFinished alone: a stopped timer has not finished.
void NetworkTimer::Stop() {
  Duration = 0;
  CurrentTime = 0.0f;
  isRunning = false;
}

std::string NetworkTimer::GetCurrentTimeConverted() const {
  return Helpers::GetCalculateTimeFormat(CurrentTime, TimrType == TimerType::ROUND);
}

void NetworkTimer::FixedUpdate() {
  if (!isRunning) return;
  Tick(RoomConnection::Client().ServerTime());
}

// The time left is worked out anew at each step, so missed steps do not shift the end. With
// reference 100 and Duration 180, server time 130 leaves 150, and 280 leaves 0 and ends the
// countdown.
void NetworkTimer::Tick(float serverTime) {
  if (!isRunning) return;
  const float left = referenceTime - serverTime + static_cast<float>(Duration);
  if (left > 0.0f) {
    CurrentTime = left;
    UpdateLabel();
    return;
  }
  // During the first 4 seconds after a level load, an expired time does not end the countdown; the
  // reference is refreshed instead.
  if (engine::Time::timeSinceLevelLoad() > 4.0f) {
    CurrentTime = 0.0f;
    UpdateLabel();
    if (OnNetworkTimerFinished.HasSubscribers()) OnNetworkTimerFinished.Raise(TimrType);
    if (!isFinished) {
      isRunning = false;
      isFinished = true;
    }
    return;
  }
  Refresh();
  if (isRunning) UpdateLabel();
}

void NetworkTimer::UpdateLabel() {
  const Labels& labels = CurrentLabels();
  const std::string time = GetCurrentTimeConverted();
  const GameManager* game = GameManager::Instance();
  switch (TimrType) {
    case TimerType::GET_READY: {
      if (!labels.popup) break;
      std::string text = LocMan::Get("UI_MSG_GET_READY") + time;
      const services::rooms::RoomMember* local = RoomConnection::Client().LocalPlayer();
      const int team = local ? MatchOptions::GetTeam(*local) : 0;
      // Before the player has a team there is no team to name.
      if (game && game->IsTeamGame() && (team == 1 || team == 2)) {
        const std::string teamName = Helpers::GetTeamColorLocaleString(team).value_or("");
        text = TextFormat::Format(LocMan::Get("UI_MSG_YOU_ARE_TEAM"), {teamName}) + " " + LocMan::Get("UI_MSG_GET_READY") + time;
      }
      labels.popup(text);
      break;
    }
    case TimerType::RESPAWN:
      if (labels.popup) labels.popup(LocMan::Get("UI_MSG_RESPAWN_IN") + time);
      break;
    case TimerType::ROUND:
      // True at 15.0 seconds left, false at 15.1. From then on CloseRoom is called at each tick,
      // not just once.
      if (ClosesRoom(CurrentTime))
        if (NetworkManager* network = NetworkManager::Instance()) network->CloseRoom();
      if (game && game->IsTeamGame()) {
        if (labels.teamTimer) labels.teamTimer(time);
      } else if (labels.objectiveTime) {
        labels.objectiveTime(time);
      }
      break;
    case TimerType::WARMUP: break;
  }
}
