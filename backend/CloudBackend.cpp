/*
 * Owns the process-wide client and its base URL behind one mutex, so readers never see one change
 * without the lock. Connect builds and configures the new client before it takes the lock, then
 * swaps it in. Client() hands out a non-owning pointer, valid only until the next Connect or
 * Disconnect.
 */
#include "backend/CloudBackend.h"

#include "engine/MainThread.h"
#include "services/cloud/CloudClient.h"

#include <mutex>

namespace {

struct Connection {
  std::mutex mutex;
  std::unique_ptr<services::CloudClient> client;
  std::string baseUrl;
};

Connection& State() {
  static Connection connection;
  return connection;
}

}  // namespace

void CloudBackend::Connect(const std::string& baseUrl) {
  auto client = std::make_unique<services::CloudClient>(
      baseUrl, [](std::function<void()> work) { engine::MainThread::Post(std::move(work)); });
  // Each answer lands at the frame its call reserved (the next one, in a lockstep run).
  client->SetReserver([] { return services::CloudClient::Poster(engine::MainThread::Reserve()); });
  // Declared outside the locked block, so the replaced client is destroyed after the mutex is
  // released and its teardown cannot hold up Client() or BaseUrl().
  std::unique_ptr<services::CloudClient> old;
  {
    std::lock_guard lock(State().mutex);
    old = std::move(State().client);
    State().client = std::move(client);
    State().baseUrl = baseUrl;
  }
}

void CloudBackend::Disconnect() {
  std::unique_ptr<services::CloudClient> old;
  {
    std::lock_guard lock(State().mutex);
    old = std::move(State().client);
    State().baseUrl.clear();
  }
}

services::CloudClient* CloudBackend::Client() {
  std::lock_guard lock(State().mutex);
  return State().client.get();
}

std::string CloudBackend::BaseUrl() {
  std::lock_guard lock(State().mutex);
  return State().baseUrl;
}
