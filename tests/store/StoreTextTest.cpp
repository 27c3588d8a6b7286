#include "store/StoreText.h"

#include <gtest/gtest.h>

namespace {

// Descriptions come from title data: whatever their places say, formatting never reads past
// the arguments given.
TEST(StoreTextTest, MalformedFormatsStayAsWritten) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"Kill {0} zombies using {1}", "Kill 40 zombies using AK"},
      {"Upgrade {1} to {0}", "Upgrade AK to 40"},
      {"Kill {2} zombies", "Kill {2} zombies"},
      {"Kill {99999999999999999999} zombies", "Kill {99999999999999999999} zombies"},
      {"{", "{"},
      {"{0", "{0"},
      {"{-1}", "{-1}"},
      {"{}", "{}"},
      {"%s%s%n", "%s%s%n"},
      {"{0}{0}", "4040"},
  };
  for (const auto& c : cases) EXPECT_EQ(StoreText::Format(c.format, {"40", "AK"}), c.expected) << c.format;
  EXPECT_EQ(StoreText::Format("Kill {0}", {}), "Kill {0}");
}

}  // namespace
