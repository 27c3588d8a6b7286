/*
 * Keeps a process-wide list that pairs environment variables with helper entry points, and picks
 * the first pair, in registration order, whose variable is set.
 */
#include "tests/support/ChildMode.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace test_support {
namespace {

// The list is built on first use, so registrations from namespace-scope constants in other source
// files work whatever the initialization order.
std::vector<std::pair<const char*, ChildMain>>& Modes() {
  static std::vector<std::pair<const char*, ChildMain>> modes;
  return modes;
}

}  // namespace

bool RegisterChildMode(const char* environmentVariable, ChildMain main) {
  Modes().emplace_back(environmentVariable, main);
  return true;
}

ChildMain SelectedChildMode() {
  for (const auto& [variable, main] : Modes())
    if (std::getenv(variable)) return main;
  return nullptr;
}

}  // namespace test_support
