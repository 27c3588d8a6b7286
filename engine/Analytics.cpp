#include "engine/Analytics.h"

#include "engine/Application.h"
#include "engine/GlobalState.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct Sink {
  std::mutex mutex;
  std::vector<Analytics::Event> events;
  Analytics::Forwarder forwarder;
};

Sink& State() {
  static Sink sink;
  return sink;
}

[[maybe_unused]] const bool kReset = GlobalState::Register("analytics sink", [] {
  std::lock_guard lock(State().mutex);
  State().events.clear();
  State().forwarder = nullptr;
});

}  // namespace

std::string Analytics::ToJson(const Event& event) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const auto& parameter : event.parameters)
    std::visit([&](const auto& v) { parameters[parameter.first] = v; }, parameter.second);
  nlohmann::ordered_json out{{"name", event.name}, {"parameters", parameters}};
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::CustomEvent(std::string name, Parameters parameters) {
  Event event{std::move(name), std::move(parameters)};
  Forwarder forwarder;
  {
    std::lock_guard lock(State().mutex);
    State().events.push_back(event);
    forwarder = State().forwarder;
  }
  const std::filesystem::path folder = Application::persistentDataPath();
  if (!folder.empty()) {
    std::ofstream file(folder / "analytics.jsonl", std::ios::app);
    if (file) file << ToJson(event) << '\n';
  }
  if (forwarder) forwarder(event);
}

std::vector<Analytics::Event> Analytics::Recorded() {
  std::lock_guard lock(State().mutex);
  return State().events;
}

void Analytics::ClearRecorded() {
  std::lock_guard lock(State().mutex);
  State().events.clear();
}

void Analytics::SetForwarder(Forwarder forwarder) {
  std::lock_guard lock(State().mutex);
  State().forwarder = std::move(forwarder);
}

}  // namespace engine
