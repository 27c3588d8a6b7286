#include "social/UISocialManager.h"

#include "backend/CloudManager.h"
#include "core/Helpers.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {
constexpr std::string_view SUPPORT_EMAIL = "support_email";
}  // namespace

void UISocialManager::RedirectToSupport() {
  const std::string address = engine::Settings::GetString(SUPPORT_EMAIL);
  if (address.empty()) {
    engine::Log::Warning("RedirectToSupport: no support address is set");
    return;
  }
  const CloudManager* cloud = CloudManager::Live();
  const std::string body = "\n\n\n---\nOS: " + engine::Application::operatingSystem() +
                           "\nDevice: " + engine::Application::deviceModel() +
                           "\nDevice id: " + engine::Application::deviceUniqueIdentifier() +
                           "\nUser id: " + (cloud ? cloud->DravekId : std::string()) +
                           "\nVersion: " + engine::Application::version();
  Helpers::SendEmail(address, engine::Application::productName() + " SUPPORT", body);
}
