#pragma once

#include <memory>
#include <string>

namespace services {
class CloudClient;
}

// The game's one connection to the backend service. It lasts for the process, across scenes
// and backend client managers, so the login session survives a reload of the first scene.
// Answers are delivered on the engine's main thread.
class CloudBackend {
 public:
  CloudBackend() = delete;

  // Replaces any earlier connection (its session is dropped).
  static void Connect(const std::string& baseUrl);
  static void Disconnect();
  // Nullptr before Connect.
  static services::CloudClient* Client();
  static std::string BaseUrl();
};
