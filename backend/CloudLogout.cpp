/*
 * Sends the logout with no handlers, so its outcome is not reported back.
 */
#include "backend/CloudLogout.h"

#include "services/cloud/CloudClient.h"

void CloudLogout::EndSession(services::CloudClient* client, const std::string& loginToken) {
  if (!client) return;
  client->Logout(loginToken, nullptr, nullptr);
}
