/*
 * Checks how the content root is found from the working folder alone, using a temporary source
 * tree with a build folder nested inside it.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs a test from another working folder with the content-locating variables unset, and puts
// both back afterwards.
class ContentRootTest : public ::testing::Test {
 protected:
  ContentRootTest() {
    previous = fs::current_path();
    for (const char* name : {"ASHFANG_CONTENT_DIR", "ASHFANG_SOURCE_DIR"}) {
      const char* value = std::getenv(name);
      // nullopt records that a variable was unset, which differs from being set to an empty text.
      saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/ashfang_content_rootXXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    source = fs::path(made ? made : "/tmp");
  }
  ~ContentRootTest() override {
    // Step out of the temporary tree before deleting it, so the process isn't left in a removed
    // folder.
    fs::current_path(previous);
    for (const auto& [name, value] : saved)
      if (value) setenv(name.c_str(), value->c_str(), 1);
    std::error_code ignored;
    fs::remove_all(source, ignored);
  }

  fs::path previous;
  fs::path source;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// build/asan also holds content/data and engine, and is met first when walking up from the store
// folder. The search must pass it and settle on the outer tree.
TEST_F(ContentRootTest, ABuildFolderInsideTheSourceTreeIsNotTakenForIt) {
  for (const char* folder : {"content/data", "engine", "build/asan/content/data", "build/asan/engine",
                             "build/asan/tests/store"})
    fs::create_directories(source / folder);
  std::ofstream(source / "build/asan/CMakeCache.txt") << "# a build folder\n";
  fs::current_path(source / "build/asan/tests/store");
  EXPECT_EQ(fs::path(engine::Resources::ContentRoot()), source / "content");
}

}  // namespace
