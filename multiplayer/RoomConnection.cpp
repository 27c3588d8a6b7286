/*
 * Keeps the one room client and gets its tickets. Client builds it on first use and hooks up
 * ticket renewal; RequestTicket asks the installed source or, without one, the backend. Both the
 * client and the source sit in one shared state that the registered reset empties.
 */
#include "multiplayer/RoomConnection.h"

#include "backend/CloudManager.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "services/cloud/CloudClient.h"

namespace {

struct State {
  std::unique_ptr<services::rooms::RoomClient> client;
  RoomConnection::TicketSource tickets;
};

// A local static is built on the first call, so it is ready whatever the order of static
// initialisation.
State& Shared() {
  static State state;
  return state;
}

// Unlike Reset, this drops the ticket source too.
const bool registered = engine::GlobalState::Register("RoomConnection", [] {
  Shared().client.reset();
  Shared().tickets = nullptr;
});

// Read only when a client is made, so a changed setting takes effect after the next Reset. An
// invalid region table is logged and the client is still made.
services::rooms::RoomClientSettings SettingsNow() {
  services::rooms::RoomClientSettings settings;
  settings.appId = engine::Settings::GetString(RoomConnection::APP_ID_SETTING, RoomConnection::APP_ID_DEFAULT);
  settings.backgroundTimeoutMs = 30000;
  settings.autoJoinLobby = false;
  settings.lobbyStatistics = true;
  std::string error;
  const std::string table = engine::Settings::GetString(RoomConnection::REGIONS_SETTING, "");
  if (!table.empty() && !services::rooms::Regions::ParseTable(table, settings.regions, error))
    engine::Log::Error("RoomConnection: the region table is not valid: " + error);
  return settings;
}

}  // namespace

services::rooms::RoomClient& RoomConnection::Client() {
  State& state = Shared();
  if (!state.client) {
    state.client = std::make_unique<services::rooms::RoomClient>(SettingsNow());
    // Tickets are short-lived: the open connection takes a fresh one before the old one lapses,
    // whichever scene's manager is listening.
    state.client->callbacks().onTicketExpiring = [](std::uint32_t) {
      RequestTicket([](const std::string& ticket) {
        // The answer may arrive after a Reset; calling Client then would make a new client just to
        // renew a ticket.
        if (ticket.empty() || !HasClient()) return;
        Client().RenewTicket(ticket);
      });
    };
  }
  return *state.client;
}

bool RoomConnection::HasClient() { return Shared().client != nullptr; }

void RoomConnection::Reset() { Shared().client.reset(); }

void RoomConnection::SetTicketSource(TicketSource source) { Shared().tickets = std::move(source); }

void RoomConnection::RequestTicket(std::function<void(const std::string&)> then) {
  if (Shared().tickets) {
    Shared().tickets(std::move(then));
    return;
  }
  services::CloudClient* cloud = CloudManager::Client();
  if (!cloud) {
    engine::Log::Warning("RoomConnection: no backend session; the room service cannot be reached");
    then({});
    return;
  }
  // The success and the error callback both need the continuation, so they share one copy; an
  // error answers with an empty ticket.
  auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(then));
  cloud->GetServiceTicket("rooms", [shared](const services::ServiceTicketResult& result) { (*shared)(result.ticket); },
                          [shared](const services::CloudError&) { (*shared)({}); });
}

bool RoomConnection::HasRegions() { return !engine::Settings::GetString(REGIONS_SETTING, "").empty(); }

bool RoomConnection::CanRequestTicket() { return Shared().tickets != nullptr || CloudManager::Client() != nullptr; }
