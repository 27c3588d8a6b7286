#pragma once

// What the sources of CloudManager share: the login preferences, the front end, the clocks and
// the guard of answers that arrive after the manager is gone. CloudManager's sources only.

#include "backend/BackendFront.h"
#include "backend/CloudManager.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "services/cloud/CloudError.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace cloud_manager_detail {

using services::CloudError;
using services::CloudErrorCode;

inline constexpr std::string_view LOGIN_TYPE = "login_type";
inline constexpr std::string_view LOG_EMAIL = "log_email";
// Holds the backend's login token of the remembered e-mail login, never a password.
inline constexpr std::string_view LOG_PASS = "log_pass";
inline constexpr std::string_view GUEST_ID = "guest_id";

engine::Ref<CloudManager>& LiveRef();
// The login preferences are sealed under the save key string.
void UseSaveKey();
std::string ReadPref(std::string_view key);
void WritePref(std::string_view key, std::string_view value);
inline BackendFront& Front() { return BackendFront::Current(); }
void Notice(const std::string& message, const std::string& title);
std::string Trimmed(std::string_view text);
// The title-data text, swapped whole so that worker threads reading it never see a torn one.
std::atomic<std::shared_ptr<const std::string>>& TitleDataText();
// The game clock: UTC now, unmoved by changes of the device's clock.
engine::DateTime GameTimeNow();
// Error detail fields whose names say they hold a secret.
bool DetailNamesSecret(std::string_view field);

}  // namespace cloud_manager_detail

template <class... Args>
std::function<void(Args...)> CloudManager::Guard(
    std::type_identity_t<std::function<void(CloudManager&, Args...)>> handler) {
  engine::Ref<CloudManager> self(this);
  return [self, deletions = accountDeletions_, handler = std::move(handler)](Args... args) {
    CloudManager* manager = self.Get();
    // An answer to a call of a session whose account was deleted since changes nothing: the
    // deletion's notice stays up until the game quits.
    if (manager && manager->accountDeletions_ == deletions) handler(*manager, args...);
  };
}
