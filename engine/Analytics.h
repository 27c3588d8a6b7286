#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The engine's analytics service: custom events, a name with named text, integer or real
// values. Every event is recorded (in memory for the running process and as one JSON line in
// the data folder's "analytics.jsonl"), and handed to the forwarder when one is set, which is
// how a connected backend receives them.
class Analytics {
 public:
  using Value = std::variant<std::string, std::int64_t, double>;
  using Parameters = std::vector<std::pair<std::string, Value>>;
  struct Event {
    std::string name;
    Parameters parameters;
  };
  using Forwarder = std::function<void(const Event&)>;

  Analytics() = delete;

  static void CustomEvent(std::string name, Parameters parameters = {});
  // The events of this process, oldest first.
  static std::vector<Event> Recorded();
  static void ClearRecorded();
  static void SetForwarder(Forwarder forwarder);
  // The event as one JSON object: {"name": ..., "parameters": {...}} in parameter order.
  static std::string ToJson(const Event& event);
};

}  // namespace engine
