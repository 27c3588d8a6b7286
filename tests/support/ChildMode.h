#pragma once

namespace test_support {

// A test that needs a process it can kill (a backend for a durability test) starts its own
// program again with an environment variable set; the program then runs the registered helper
// instead of its tests, and its exit code is the helper's.
using ChildMain = int (*)();

// Returns true, so that a test file can register from a namespace-scope constant.
bool RegisterChildMode(const char* environmentVariable, ChildMain main);

// The helper whose variable is set, or nullptr.
ChildMain SelectedChildMode();

}  // namespace test_support
