#pragma once

#include <string>

namespace services {
class CloudClient;
}

// Ends the player's backend session when the game forgets its login, so that a copied
// session or remembered login stops working too.
class CloudLogout {
 public:
  CloudLogout() = delete;

  // `loginToken` is the remembered login kept for this device, or empty. Quiet on failure:
  // after an account deletion the backend knows the session no more.
  static void EndSession(services::CloudClient* client, const std::string& loginToken);
};
