#pragma once

#include <string>
#include <vector>

// The senders of the game's named analytics events. This build has no analytics service: a
// sent event is logged and kept in memory, so that runs and tests can see what went out.
class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  // True outside the engine's editor.
  static bool ShouldSendAnalytics();
  static void NewDesignEvent(const std::string& eventName);

  // The design events sent so far in this process, oldest first.
  static std::vector<std::string> SentEvents();
  static void ClearSentEvents();
};
