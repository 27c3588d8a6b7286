/*
 * Checks how localized texts are looked up by key and by prefix, and how their table is loaded,
 * refreshed and read from several threads. The table's text is registered as a resource and parsed
 * when needed; readers hold the parsed table through a shared pointer, so a refresh puts a new
 * table in place and leaves held ones unchanged. Resources and the loaded table outlive a single
 * test, so both are cleared around each one.
 */
#include "core/text/LocMan.h"

#include "core/Helpers.h"
#include "core/text/LocalizationStrings.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The "$type" entry only names the type, which leaves six texts. PLOT_B stands before PLOT_A so
// that a sorted result would be noticed, and XPLOT_C contains the prefix without starting with it.
constexpr const char* kTable =
    R"({"$type":"Dictionary[[String],[String]]","UI_TITLE_ERROR":"Error","PLOT_B":"second story",)"
    R"("EMPTY":"","PLOT_A":"first story","XPLOT_C":"not a story","WEAPON_AK":"Rifle"})";

class LocManTest : public ::testing::Test {
 protected:
  void SetUp() override { Use(kTable); }
  void TearDown() override {
    engine::Resources::ClearForTests();
    LocMan::ResetForTests();
  }
  // Registering alone does not replace a table already loaded; the reset drops it, so the next
  // look-up reads the new text.
  static void Use(const std::string& text) {
    engine::Resources::RegisterText(std::string(LocMan::RESOURCE_NAME), text);
    LocMan::ResetForTests();
  }
  engine::LogCapture logs_;
};

TEST_F(LocManTest, KeysAreUpperCasedAndMissingOnesAreAnswered) {
  EXPECT_EQ(LocMan::Get("ui_title_error"), "Error");
  EXPECT_FALSE(logs_.Contains(engine::LogLevel::Error, "LocalizationManager"));

  EXPECT_EQ(LocMan::Get("abc"), "ABC not found");
  EXPECT_TRUE(logs_.Contains(engine::LogLevel::Error, "LocalizationManager error: requested key ABC not found"));
  // A key with an empty text is answered as if it were missing.
  EXPECT_EQ(LocMan::Get("empty"), "EMPTY not found");

  // HasKey takes the key as written, while Get upper-cases it first.
  EXPECT_FALSE(LocMan::HasKey("ui_title_error"));
  EXPECT_TRUE(LocMan::HasKey("UI_TITLE_ERROR"));
  // SetIfHasKey upper-cases too, but answers a missing key with the key itself.
  EXPECT_EQ(LocMan::SetIfHasKey("weapon_x"), "WEAPON_X");
  EXPECT_EQ(LocMan::SetIfHasKey("weapon_ak"), "Rifle");
}

TEST_F(LocManTest, PrefixRangesKeepTheTablesOrder) {
  EXPECT_EQ(LocMan::GetRangeByPrefix("PLOT_"), (std::vector<std::string>{"second story", "first story"}));
  // Prefixes are not upper-cased, and an empty one matches the whole table.
  EXPECT_TRUE(LocMan::GetRangeByPrefix("plot_").empty());
  EXPECT_EQ(LocMan::GetRangeByPrefix("").size(), 6u);
}

TEST_F(LocManTest, AMissingOrBrokenTableIsTriedAgainOnEveryLookUp) {
  engine::Resources::ClearForTests();
  LocMan::ResetForTests();
  EXPECT_EQ(LocMan::Get("UI_TITLE_ERROR"), "UI_TITLE_ERROR not found");
  // The missing table is logged only in debug builds, so the expected answer is the build flag
  // itself.
  EXPECT_EQ(logs_.Contains(engine::LogLevel::Error, "Locale data is null"), Helpers::IsDebugBuildThreadSafe());

  // Valid JSON of the wrong type gives an empty table, not a null one.
  Use(R"({"$type":"List[[String]]","$values":["a"]})");
  EXPECT_EQ(LocMan::Get("UI_TITLE_ERROR"), "UI_TITLE_ERROR not found");
  EXPECT_TRUE(LocMan::LocaleStrings()->empty());

  // No refresh needed: the empty table counts as missing.
  engine::Resources::RegisterText(std::string(LocMan::RESOURCE_NAME), kTable);
  EXPECT_EQ(LocMan::Get("UI_TITLE_ERROR"), "Error");
}

TEST_F(LocManTest, RefreshKeepsAnUnchangedTableAndSwapsAChangedOne) {
  const std::shared_ptr<const LocMan::Table> first = LocMan::LocaleStrings();
  LocMan::Refresh();
  // Compares pointers: unchanged text keeps the very same table object.
  EXPECT_EQ(LocMan::LocaleStrings(), first);

  engine::Resources::RegisterText(std::string(LocMan::RESOURCE_NAME),
                                  R"({"$type":"Dictionary[[String],[String]]","UI_TITLE_ERROR":"Oops"})");
  EXPECT_EQ(LocMan::Get("UI_TITLE_ERROR"), "Error");  // until refreshed
  LocMan::Refresh();
  EXPECT_EQ(LocMan::Get("UI_TITLE_ERROR"), "Oops");
  EXPECT_EQ(first->Find("UI_TITLE_ERROR") ? *first->Find("UI_TITLE_ERROR") : "", "Error");  // held tables live on
}

TEST_F(LocManTest, ReadersOnOtherThreadsAlwaysSeeAWholeTable) {
  // Every key in one table has the same value, so K0 and K199 can differ only if a reader sees
  // parts of two tables.
  const auto table = [](const std::string& version) {
    std::string text = R"({"$type":"Dictionary[[String],[String]]")";
    for (int i = 0; i < 200; ++i) text += ",\"K" + std::to_string(i) + "\":\"" + version + "\"";
    return text + "}";
  };
  const std::string a = table("a"), b = table("b");
  // Readers start only once a whole table is in place; before that the table is empty.
  engine::Resources::RegisterText(std::string(LocMan::RESOURCE_NAME), b);
  LocMan::Refresh();
  // Checked before the threads start, since a reader that finds no K0 or K199 reports a torn
  // table.
  ASSERT_NE(LocMan::LocaleStrings()->Find("K199"), nullptr);
  std::atomic<bool> stop{false};
  std::atomic<bool> torn{false};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!stop) {
        // Taken once per round and used for both look-ups; asking twice could fall on either side
        // of a refresh and look torn.
        const std::shared_ptr<const LocMan::Table> t = LocMan::LocaleStrings();
        const std::string* first = t->Find("K0");
        const std::string* last = t->Find("K199");
        if (!first || !last || *first != *last) torn = true;
      }
    });
  for (int i = 0; i < 200; ++i) {
    // Odd rounds bring in a and even ones b, so from the second round on each refresh really swaps
    // the table.
    engine::Resources::RegisterText(std::string(LocMan::RESOURCE_NAME), i % 2 ? a : b);
    LocMan::Refresh();
  }
  // Has to come before the joins, or the readers would loop on and never finish.
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_FALSE(torn);
}

TEST(LocManContent, ThePackagedTableHoldsTheFoundationsKeys) {
  // Runs without the fixture, so it clears the shared state itself, here and at the end.
  engine::Resources::ClearForTests();
  LocMan::ResetForTests();
  LocMan::RegisterResource();
  engine::LogCapture logs;
  ASSERT_GT(LocMan::LocaleStrings()->size(), 50u);
  for (const char* key : {"TEAM_RED", "TEAM_BLUE", "UI_TITLE_ERROR", "UI_MSG_CLOUD_CONN_FAILED", "MSG_LOADING",
                          "UI_NOT_ENOUGH_CASH", "QUEST_TITLE_COLLECT"})
    EXPECT_TRUE(LocMan::HasKey(key)) << key;
  EXPECT_FALSE(LocMan::GetRangeByPrefix("PLOT_").empty());
  // Team 1 is red and team 2 blue; the name is wrapped in a colour code and the closing "[-]".
  EXPECT_EQ(Helpers::GetTeamColorLocaleString(1), "[F90000]" + LocMan::Get("TEAM_RED") + "[-]");
  EXPECT_EQ(Helpers::GetTeamColorLocaleString(2), "[15A1FF]" + LocMan::Get("TEAM_BLUE") + "[-]");
  // A key absent from the table would come back inside the text as "not found", so calling each
  // function is enough to check its key.
  for (const std::string& text :
       {LocalizationStrings::MSG_FB_LIKE(), LocalizationStrings::MSG_FB_LIKE_MORE(), LocalizationStrings::MSG_FB_SHARE(),
        LocalizationStrings::MSG_FB_SHARE_MORE(), LocalizationStrings::MSG_FB_SHARE_POST_1(),
        LocalizationStrings::BTN_FB_SHARE(), LocalizationStrings::BTN_FB_LIKE(), LocalizationStrings::BTN_LATER()})
    EXPECT_EQ(text.find(" not found"), std::string::npos) << text;
  // The capture began before the first look-up, so this covers the team names and prefix look-ups
  // as well.
  EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "not found"));
  engine::Resources::ClearForTests();
  LocMan::ResetForTests();
}

}  // namespace
