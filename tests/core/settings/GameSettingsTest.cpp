/*
 * Checks that settings load from a flat JSON object, that a failed load keeps the earlier settings
 * and logs no secret value, and that the default settings file fits the built item list. Loaded
 * settings are shared through static calls, so each test loads what it needs first. Values come
 * back as text whatever their JSON type.
 */
#include "core/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/save/DESEncryption.h"
#include "engine/Log.h"

namespace {

// The environment variable wins over the path compiled in, so the tests can run against a source
// tree that has moved.
std::filesystem::path SourceDir() {
  const char* dir = std::getenv("ASHFANG_SOURCE_DIR");
  return dir ? dir : ASHFANG_SOURCE_TREE;
}

// Binary mode leaves line ends alone, which the byte-for-byte comparison needs. A file that cannot
// be opened reads as empty.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GameSettings, ReadsAFlatObject) {
  ASSERT_TRUE(GameSettings::LoadText(R"({"save_key":"abc","port":8080,"verbose":true})"));
  EXPECT_EQ(GameSettings::SaveKey(), "abc");
  EXPECT_EQ(GameSettings::Get("port"), "8080");
  EXPECT_EQ(GameSettings::Get("verbose"), "true");
  EXPECT_EQ(GameSettings::Get("absent"), std::nullopt);
  EXPECT_EQ(GameSettings::GetString("absent", "fallback"), "fallback");
}

TEST(GameSettings, BadSettingsChangeNothingAndLeakNoValue) {
  ASSERT_TRUE(GameSettings::LoadText(R"({"save_key":"kept"})"));
  // In turn: a syntax error after a complete value, an array, a nested object and no text. The
  // first would expose its value if the error message quoted the input.
  const char* bad[] = {R"({"save_key":"TopSecretValue12345" oops})", "[1,2]", R"({"nested":{"a":1}})", ""};
  for (const char* text : bad) {
    engine::LogCapture capture;
    EXPECT_FALSE(GameSettings::LoadText(text)) << text;
    EXPECT_EQ(GameSettings::SaveKey(), "kept");
    for (const engine::LogEntry& entry : capture.Entries()) {
      EXPECT_EQ(entry.text.find("TopSecret"), std::string::npos) << entry.text;
    }
  }
  EXPECT_FALSE(GameSettings::LoadFile(std::filesystem::temp_directory_path() / "ashfang-no-such-settings.json"));
  EXPECT_EQ(GameSettings::SaveKey(), "kept");
}

TEST(GameSettings, TheDefaultFileHoldsASaveKeyOf26LettersAndDigits) {
  ASSERT_TRUE(GameSettings::LoadFile(SourceDir() / "content/data/settings.json"));
  const std::string key = GameSettings::SaveKey();
  EXPECT_EQ(key.size(), 26u);
  EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0; }));
}

TEST(GameSettings, TheBuiltItemListIsItsSourceEncipheredUnderTheSaveKey) {
  ASSERT_TRUE(GameSettings::LoadFile(SourceDir() / "content/data/settings.json"));
  const std::string cipher = ReadText(std::filesystem::path(ASHFANG_BINARY_DIR) / "content/data/inv");
  // Tells an absent or empty built file apart from one that fails to decrypt.
  ASSERT_FALSE(cipher.empty());
  DESEncryption des;
  std::string plain;
  ASSERT_TRUE(des.TryDecrypt(cipher, GameSettings::SaveKey(), plain));
  // The match is exact, so after a change to the source list or the save key the built list has to
  // be made again.
  EXPECT_EQ(plain, ReadText(SourceDir() / "content/data/inv.json"));
}

}  // namespace
