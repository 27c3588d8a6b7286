#pragma once

#include "services/rooms/RoomClient.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The game's one connection to the room service. It outlives every scene (the menu, the match
// and the matchmaking scene each have their own network manager) and is serviced once a frame
// by whichever manager lives.
class RoomConnection {
 public:
  // The application id the service expects; a setting, the built-in value its default.
  static constexpr std::string_view APP_ID_SETTING = "rooms_app_id";
  static constexpr std::string_view APP_ID_DEFAULT = "5b0c6a43-2a4f-4f43-9b8a-8d7f6e1c2a90";
  // The region table (JSON of region text to "HOST:PORT").
  static constexpr std::string_view REGIONS_SETTING = "rooms_regions";

  // Hands the continuation a signed ticket of the logged-in player, or an empty text.
  using TicketSource = std::function<void(std::function<void(const std::string&)>)>;

  // The client, made on first use from the settings of that moment.
  static services::rooms::RoomClient& Client();
  static bool HasClient();
  // Drops the client (its connection closes); the next use makes a new one.
  static void Reset();

  // The backend's ticket by default.
  static void SetTicketSource(TicketSource source);
  static void RequestTicket(std::function<void(const std::string&)> then);
  // Whether a ticket can be asked for at all (a ticket source, or a backend client).
  static bool CanRequestTicket();
  // Whether any room service address is configured (embedded, or given on the command line).
  static bool HasRegions();
};
