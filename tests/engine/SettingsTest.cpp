/*
 * Feeds the Settings store JSON text, a file path and key=value overrides, then checks what the
 * typed getters return. Nested objects flatten to dotted keys, and an override outranks a file
 * value that loads after it. The store is static, so the fixture empties it around each test.
 */
#include "engine/Settings.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Clear(); }
  void TearDown() override { Settings::Clear(); }
};

}  // namespace

TEST_F(SettingsFixture, FileValuesFlattenAndOverridesWin) {
  ASSERT_TRUE(Settings::LoadJson(R"({"cloud": {"address": "http://127.0.0.1:8080", "timeout_ms": 1000},
                                      "save_key": "Abcdefghij0123456789klmnop", "ads": {"test_mode": true},
                                      "ratio": 0.25})"));
  Settings::SetOverride("cloud.timeout_ms", "250");
  ASSERT_TRUE(Settings::LoadJson(R"({"cloud": {"timeout_ms": 5000}})"));  // a later file does not beat an override
  EXPECT_EQ(Settings::GetString("cloud.address"), "http://127.0.0.1:8080");
  EXPECT_EQ(Settings::GetInt("cloud.timeout_ms"), 250);
  EXPECT_TRUE(Settings::GetBool("ads.test_mode"));
  EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio"), 0.25);
  EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
  // Leaves become keys; the object that held them does not.
  EXPECT_FALSE(Settings::Has("cloud"));
  EXPECT_TRUE(Settings::ApplyOverride("rooms.address=10.0.0.2:5055"));
  EXPECT_EQ(Settings::GetString("rooms.address"), "10.0.0.2:5055");
  EXPECT_FALSE(Settings::ApplyOverride("no-equals-sign"));
  // An equals sign alone is not enough: the key before it must not be empty.
  EXPECT_FALSE(Settings::ApplyOverride("=value"));
}

TEST_F(SettingsFixture, BadInputKeepsWhatWasThereAndNeverLogsValues) {
  ASSERT_TRUE(Settings::LoadJson(R"({"secret": "s3cr3t-value", "port": "eighty"})"));
  const LogCapture log;
  EXPECT_FALSE(Settings::LoadJson("{not json"));
  // Readable JSON, but the root must be an object to supply keys.
  EXPECT_FALSE(Settings::LoadJson("[1, 2]"));
  EXPECT_FALSE(Settings::LoadFile("/nonexistent/ashfang/settings.json"));
  EXPECT_EQ(Settings::GetString("secret"), "s3cr3t-value");
  // The key exists, yet its text does not convert, so the caller's fallback 80 comes back.
  EXPECT_EQ(Settings::GetInt("port", 80), 80);
  EXPECT_EQ(Settings::GetBool("secret", true), true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"port\" is not a whole number"));
  EXPECT_FALSE(log.Contains("s3cr3t"));
  EXPECT_FALSE(log.Contains("eighty"));
}
