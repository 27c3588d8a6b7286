#include "social/AnalyticsManager.h"

#include "core/Helpers.h"
#include "engine/Application.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <exception>
#include <mutex>

namespace {

struct Sent {
  std::mutex mutex;
  std::vector<std::string> events;
};

Sent& State() {
  static Sent sent;
  return sent;
}

}  // namespace

bool AnalyticsManager::ShouldSendAnalytics() { return !engine::Application::isEditor(); }

void AnalyticsManager::NewDesignEvent(const std::string& eventName) {
  if (!ShouldSendAnalytics()) return;
  try {
    {
      std::lock_guard lock(State().mutex);
      State().events.push_back(eventName);
    }
    Helpers::DebugLog("Analytics event: " + eventName);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("NewDesignEvent: ") + e.what());
  }
}

std::vector<std::string> AnalyticsManager::SentEvents() {
  std::lock_guard lock(State().mutex);
  return State().events;
}

void AnalyticsManager::ClearSentEvents() {
  std::lock_guard lock(State().mutex);
  State().events.clear();
}

namespace {
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("analytics events", [] { AnalyticsManager::ClearSentEvents(); });
}  // namespace
