#pragma once

#include <string>
#include <vector>

// The senders of the game's analytics events: each builds the event's parameters in a fixed
// order and hands the event to the engine's analytics service. A failure is logged as a
// warning and never reaches the caller; nothing is sent inside the editor.
class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  static bool ShouldSendAnalytics();
  static void NewResourceEventSink(const std::string& currency, float amount, const std::string& itemType,
                                   const std::string& itemId);
  static void NewResourceEventSource(const std::string& currency, float amount, const std::string& itemType,
                                     const std::string& itemId);
  static void NewProgressionEventComplete(const std::string& mapName, const std::string& difficulty,
                                          const std::string& questNumber);
  static void NewProgressionEventFail(const std::string& mapName, const std::string& difficulty,
                                      const std::string& questNumber);
  static void NewDesignEvent(const std::string& eventName, int eventValue);
  static void NewDesignEvent(const std::string& eventName, const std::string& eventValue);
  static void NewDesignEvent(const std::string& eventName);
  static void AchievementTierCompleted(const std::string& eventName, const std::string& id, int currentTier);
  static void NewErrorEvent(const std::string& message);
  static void NewWarningEvent(const std::string& message);

  // The names of the events sent so far in this process, oldest first.
  static std::vector<std::string> SentEvents();
  static void ClearSentEvents();
};
