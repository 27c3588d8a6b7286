/*
 * Checks that preferences written through Prefs and ObscuredPrefs reach a JSON file and come back
 * unchanged, and that damaged files or values do no further harm. The state under test is static,
 * so the fixture gives each test a fresh folder and then reloads to drop what memory still holds.
 * Within the tests, Prefs::Reload plays the part of a restart: what is read after it has to come
 * from disk. ObscuredPrefs stores its entries through the same file, which is why its tests can
 * look at raw bytes and at Prefs::Keys.
 */
#include "engine/Prefs.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace engine;

namespace {

// Binary mode keeps the bytes exact, so that two results can be compared for equality. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// function returns and the next read sees the whole text.
void WriteAll(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets an empty data folder of its own.
class PrefsFixture : public ::testing::Test {
 protected:
  // The folder has to be set before Reload, since Reload reads from the current data path. A
  // failed assertion here ends the set-up and the test body is not run.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "ashfang-prefs-XXXXXX").string();
    // mkdtemp creates the folder and writes its name over the X characters in place, so it needs
    // the writable buffer, and pattern is the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Application::SetPersistentDataPath(dir_);
    Prefs::Reload();
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // tear-down.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    Application::Reset();
  }
  std::filesystem::path file() const { return dir_ / "prefs.json"; }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(PrefsFixture, ValuesSurviveARestart) {
  Prefs::SetString("name", "Zoë \"quoted\"");
  Prefs::SetInt("count", -42);
  Prefs::SetFloat("volume", 0.45f);
  EXPECT_EQ(Prefs::filePath(), file());
  // No Save was called, so the setters themselves must have written the file.
  EXPECT_TRUE(std::filesystem::exists(file()));

  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("name"), "Zoë \"quoted\"");
  EXPECT_EQ(Prefs::GetInt("count"), -42);
  // 0.45 has no exact binary form, so exact equality requires the stored text to carry enough
  // digits to give back the same float.
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.45f);
  EXPECT_TRUE(Prefs::HasKey("count"));
  // Another type, or no entry, reads as the default.
  EXPECT_EQ(Prefs::GetInt("name", 7), 7);
  EXPECT_EQ(Prefs::GetString("missing", "none"), "none");
  EXPECT_FALSE(Prefs::HasKey("missing"));

  Prefs::DeleteKey("count");
  // Reloading after the deletion shows that it reached the file; an entry removed from memory
  // alone would come back here.
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("count"));
  EXPECT_TRUE(Prefs::HasKey("name"));
  Prefs::DeleteAll();
  Prefs::Reload();
  EXPECT_TRUE(Prefs::Keys().empty());
}

TEST_F(PrefsFixture, AFailedWriteLeavesTheOldFileWhole) {
  Prefs::SetString("login_type", "old");
  const std::string before = ReadAll(file());
  // The temporary file cannot be created: the write fails before the old file is touched.
  std::filesystem::create_directory(dir_ / "prefs.json.tmp");
  {
    // The capture sits in its own scope, so it covers just the two failing writes.
    const LogCapture log;
    Prefs::SetString("login_type", "new");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Prefs: cannot write"));
    EXPECT_FALSE(Prefs::Save());
  }
  // Both sides of a failed write: the file keeps its earlier bytes while memory already holds the
  // new value, so the two differ until a write succeeds.
  EXPECT_EQ(ReadAll(file()), before);
  EXPECT_EQ(Prefs::GetString("login_type"), "new");  // kept in memory for the next write

  // Removing the directory that blocks the temporary name lets the pending value be written by a
  // plain Save, without setting it again.
  std::filesystem::remove(dir_ / "prefs.json.tmp");
  EXPECT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("login_type"), "new");
}

TEST_F(PrefsFixture, ATornTemporaryFileFromACrashIsIgnored) {
  Prefs::SetInt("a", 1);
  // The text breaks off inside the entry for "a". If Reload took this file into account, the value
  // 1 from the finished write would be lost.
  WriteAll(dir_ / "prefs.json.tmp", "{\"version\":1,\"entries\":{\"a\":{\"ty");
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  Prefs::SetInt("a", 2);  // the next write replaces the torn file
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("a"), 2);
}

TEST_F(PrefsFixture, AnUnreadableFileIsKeptAsideNotOverwritten) {
  // Written behind the back of Prefs, which has already loaded the empty folder, so the bad
  // content is first met at the Reload below.
  WriteAll(file(), "not json at all");
  const LogCapture log;
  Prefs::Reload();
  EXPECT_TRUE(Prefs::Keys().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a preferences file"));
  // This write creates a new preferences file under the usual name, so by then the old bytes must
  // already be under the other name.
  Prefs::SetInt("fresh", 1);
  EXPECT_EQ(ReadAll(dir_ / "prefs.json.unreadable"), "not json at all");
}

TEST_F(PrefsFixture, ChangingTheDataFolderReadsThatFolder) {
  Prefs::SetString("where", "first");
  // The folder lies inside dir_, so the tear-down removes it as well.
  const std::filesystem::path other = dir_ / "other";
  Application::SetPersistentDataPath(other);
  // There is no Reload here: the change of path alone must make Prefs forget the first folder's
  // entries.
  EXPECT_FALSE(Prefs::HasKey("where"));
  Prefs::SetString("where", "second");
  Application::SetPersistentDataPath(dir_);
  EXPECT_EQ(Prefs::GetString("where"), "first");
}

TEST_F(PrefsFixture, ObscuredValuesAndNamesAreNotInTheFile) {
  ObscuredPrefs::SetCryptoKey("k3y-from-the-settings-0123456");
  ObscuredPrefs::SetString("log_email", "player@example.com");
  ObscuredPrefs::SetString("log_pass", "hunter2-secret");
  ObscuredPrefs::SetInt("attempts", 424242);
  ObscuredPrefs::SetFloat("ratio", 0.125f);
  ObscuredPrefs::SetBool("flag", true);
  Prefs::SetString("plain", "visible");

  const std::string bytes = ReadAll(file());
  // Names are searched for as well as values, and fragments as well as whole strings, so that a
  // partly readable entry is caught too. The last one is the start of the key itself.
  for (const char* secret : {"log_email", "player@example.com", "example", "log_pass", "hunter2", "attempts",
                             "424242", "ratio", "0.125", "flag", "k3y-from"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
  // Proves that the search works on real content: with an empty or missing file the checks above
  // would pass for nothing.
  EXPECT_NE(bytes.find("visible"), std::string::npos);

  Prefs::Reload();
  EXPECT_EQ(ObscuredPrefs::GetString("log_pass"), "hunter2-secret");
  EXPECT_EQ(ObscuredPrefs::GetInt("attempts"), 424242);
  EXPECT_EQ(ObscuredPrefs::GetFloat("ratio"), 0.125f);
  EXPECT_TRUE(ObscuredPrefs::GetBool("flag"));
  EXPECT_TRUE(ObscuredPrefs::HasKey("log_email"));
  EXPECT_EQ(ObscuredPrefs::GetInt("log_email", -1), -1);  // another type
  EXPECT_FALSE(ObscuredPrefs::HasKey("guest_id"));

  ObscuredPrefs::DeleteKey("log_email");
  // Lookup by the readable name has to find the hidden stored name again, for deletion as for
  // reading.
  EXPECT_FALSE(ObscuredPrefs::HasKey("log_email"));
  ObscuredPrefs::DeleteAll();
  EXPECT_FALSE(ObscuredPrefs::HasKey("log_pass"));
  EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"plain"});  // plain preferences stay
}

TEST_F(PrefsFixture, AlteredOrForeignObscuredValuesReadAsAbsent) {
  ObscuredPrefs::SetCryptoKey("first-key");
  ObscuredPrefs::SetString("login_type", "Guest");
  ObscuredPrefs::SetString("guest_id", "abc");
  // These are the stored names, which do not show which entry is which, so the checks below must
  // hold for either order.
  std::vector<std::string> stored = Prefs::Keys();
  ASSERT_EQ(stored.size(), 2u);

  {
    // Another key cannot read them.
    ObscuredPrefs::SetCryptoKey("second-key");
    EXPECT_EQ(ObscuredPrefs::GetString("login_type", "none"), "none");
    ObscuredPrefs::SetCryptoKey("first-key");
    // The right key reads the value again, so the failed read under the other key did not remove
    // or change the entry.
    EXPECT_EQ(ObscuredPrefs::GetString("login_type"), "Guest");
  }
  // One value sealed under another name does not open there.
  const std::string a = Prefs::GetString(stored[0]);
  const std::string b = Prefs::GetString(stored[1]);
  // stored[0] still holds its own value and opens, while stored[1] now holds a value sealed for
  // stored[0]. Whichever name comes first, exactly one of the two reads gives the default.
  Prefs::SetString(stored[1], a);
  {
    const LogCapture log;
    const int absent = (ObscuredPrefs::GetString("login_type", "x") == "x") + (ObscuredPrefs::GetString("guest_id", "x") == "x");
    EXPECT_EQ(absent, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "integrity check"));
  }
  // A flipped character fails the check.
  std::string altered = b;
  // Writes 'B' over an 'A' and 'A' over anything else, so the character is certain to change.
  altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
  Prefs::SetString(stored[1], altered);
  Prefs::SetString(stored[0], altered);
  const LogCapture log;
  EXPECT_EQ(ObscuredPrefs::GetString("login_type", "x"), "x");
  EXPECT_EQ(ObscuredPrefs::GetString("guest_id", "x"), "x");
  // The entry is still in the file, yet a value that fails its check counts as no key at all.
  EXPECT_FALSE(ObscuredPrefs::HasKey("guest_id"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "integrity check"));
  // The warning must not give away the stored text.
  EXPECT_FALSE(log.Contains("abc"));
}
