#include "engine/GlobalState.h"
#include "tests/support/ChildMode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every test starts from the process's starting state, whatever the test before it left.
class ResetGlobalState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { engine::GlobalState::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  // CTest sets it; a program started by hand finds the tree it was built from.
  setenv("ASHFANG_SOURCE_DIR", ASHFANG_SOURCE_DIR_DEFAULT, 0);
  if (const test_support::ChildMain child = test_support::SelectedChildMode()) return child();
  ::testing::InitGoogleTest(&argc, argv);
  // The listener list owns what it is given.
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGlobalState);
  return RUN_ALL_TESTS();
}
