#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The process-wide state that outlives an engine and that one run may leave changed for the
// next: the preference and save stores, localisation, title data, random sources, log sinks,
// cultures, the device clock, the application's values. Each holder registers how it returns to
// its starting state, once, when its translation unit starts; ResetAll runs every reset, which
// the test runner does before each test. Registrations made at start-up by name (content
// builders, layer and tag names, JSON record types) describe the program rather than a run, and
// stay out.
class GlobalState {
 public:
  using Reset = void (*)();

  GlobalState() = delete;

  // Returns true, so that a holder can register from a namespace-scope constant. A second
  // registration under the same name replaces the first.
  static bool Register(std::string_view name, Reset reset);
  // Runs every reset in the order of registration. Main thread, with no engine running.
  static void ResetAll();
  static std::vector<std::string> Names();
};

}  // namespace engine
