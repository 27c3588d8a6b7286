/*
 * Turns gameplay happenings into named analytics events with a small parameter list each. Every
 * public sender wraps its work in a lambda and passes it to Send, which checks the editor gate,
 * runs the lambda at once and turns a standard exception into a logged warning. Resource and
 * Progression build the parameter lists shared by the paired events, so sink and source, or
 * completed and failed, carry the same keys. No state is kept here: SentEvents and ClearSentEvents
 * work on the record held by engine::Analytics.
 */
#include "social/AnalyticsManager.h"

#include "engine/Analytics.h"
#include "engine/Application.h"
#include "engine/Log.h"

#include <exception>

namespace {

using engine::Analytics;

// The build callable covers both the parameter list and the CustomEvent call, so an exception from
// either lands in the catch below. It runs before Send returns, which is why the callers may
// capture their arguments by reference.
template <class Build>
void Send(const char* prefix, Build build) {
  // The gate comes before build, so inside the editor not even the parameters are constructed.
  if (!AnalyticsManager::ShouldSendAnalytics()) return;
  try {
    build();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string(prefix) + e.what());
  }
}

// The parameters go out in the order written here. The amount is widened from float to double, so
// 2.5f is sent as 2.5.
Analytics::Parameters Resource(const std::string& currency, float amount, const std::string& itemType,
                               const std::string& itemId) {
  return {{"currency", currency}, {"itemType", itemType}, {"amount", static_cast<double>(amount)}, {"itemID", itemId}};
}

Analytics::Parameters Progression(const std::string& mapName, const std::string& difficulty,
                                  const std::string& questNumber) {
  return {{"mapName", mapName}, {"difficulty", difficulty}, {"questNumber", questNumber}};
}

}  // namespace

bool AnalyticsManager::ShouldSendAnalytics() { return !engine::Application::isEditor(); }

void AnalyticsManager::NewResourceEventSink(const std::string& currency, float amount, const std::string& itemType,
                                            const std::string& itemId) {
  Send("NewResourceEventSink: ",
       [&] { Analytics::CustomEvent("SinkCurrency", Resource(currency, amount, itemType, itemId)); });
}

void AnalyticsManager::NewResourceEventSource(const std::string& currency, float amount, const std::string& itemType,
                                              const std::string& itemId) {
  Send("NewResourceEventSource: ",
       [&] { Analytics::CustomEvent("SourceCurrency", Resource(currency, amount, itemType, itemId)); });
}

void AnalyticsManager::NewProgressionEventComplete(const std::string& mapName, const std::string& difficulty,
                                                   const std::string& questNumber) {
  Send("NewProgressionEventComplete: ",
       [&] { Analytics::CustomEvent("MissionCompleted", Progression(mapName, difficulty, questNumber)); });
}

void AnalyticsManager::NewProgressionEventFail(const std::string& mapName, const std::string& difficulty,
                                               const std::string& questNumber) {
  Send("NewProgressionEventFail: ",
       [&] { Analytics::CustomEvent("MissionFailed", Progression(mapName, difficulty, questNumber)); });
}

// The overload decides the type of eventValue: passing 3 sends a 64-bit integer, while passing "3"
// picks the string overload and sends text.
void AnalyticsManager::NewDesignEvent(const std::string& eventName, int eventValue) {
  Send("NewDesignEvent: ", [&] {
    Analytics::CustomEvent(eventName, {{"eventValue", static_cast<std::int64_t>(eventValue)}});
  });
}

void AnalyticsManager::NewDesignEvent(const std::string& eventName, const std::string& eventValue) {
  Send("NewDesignEvent: ", [&] { Analytics::CustomEvent(eventName, {{"eventValue", eventValue}}); });
}

void AnalyticsManager::NewDesignEvent(const std::string& eventName) {
  Send("NewDesignEvent: ", [&] { Analytics::CustomEvent(eventName); });
}

void AnalyticsManager::AchievementTierCompleted(const std::string& eventName, const std::string& id, int currentTier) {
  Send("NewDesignEvent: ", [&] {
    Analytics::CustomEvent(eventName, {{"id", id}, {"currentTier", static_cast<std::int64_t>(currentTier)}});
  });
}

void AnalyticsManager::NewErrorEvent(const std::string&) {}

void AnalyticsManager::NewWarningEvent(const std::string&) {}

// Copies the names out of the engine's record, so the returned list stays unchanged when
// ClearSentEvents empties that record later.
std::vector<std::string> AnalyticsManager::SentEvents() {
  std::vector<std::string> names;
  for (const auto& event : Analytics::Recorded()) names.push_back(event.name);
  return names;
}

void AnalyticsManager::ClearSentEvents() { Analytics::ClearRecorded(); }
