/*
 * Checks the text and lookup rules of the social code by calling static functions with fixed
 * input: chat names and lines, country tables and analytics parameters. The page lookup is the
 * exception, as it fetches from an HTTP server that the test runs on a second thread. Two tests
 * touch shared state: one sets the current culture and resets it at its end, the other clears the
 * sent events before it counts.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/Analytics.h"
#include "engine/Culture.h"
#include "engine/Settings.h"
#include "engine/TestDriver.h"
#include "social/AnalyticsManager.h"
#include "social/ChatManager.h"
#include "social/CountryManager.h"
#include "social/ISO3166.h"
#include "social/UIChat.h"
#include "social/UIRemotePlayerPopupMenu.h"
#include "social/WebPage.h"

#include <thread>

namespace {

// The removed characters are those that form the {*} separator and the [..] markup. Names are also
// cut at 15 characters: the 20 letters a to t come back as a to o.
TEST(ChatNames, CleanValidAndUserIdParts) {
  EXPECT_EQ(ChatManager::CleanName("{A*b}[c]"), "Abc");
  EXPECT_EQ(ChatManager::CleanName("abcdefghijklmnopqrst"), "abcdefghijklmno");
  EXPECT_FALSE(ChatManager::IsNameVaild("Ab[c"));
  EXPECT_TRUE(ChatManager::IsNameVaild("Abc"));
  // The flag picks the side of {*}: true gives the id, false the name. Without a separator both
  // calls return the whole text.
  EXPECT_EQ(ChatManager::GetValueFromUserID("ABC123{*}Bob", true), "ABC123");
  EXPECT_EQ(ChatManager::GetValueFromUserID("ABC123{*}Bob", false), "Bob");
  EXPECT_EQ(ChatManager::GetValueFromUserID("Bob", true), "Bob");
  EXPECT_EQ(ChatManager::GetValueFromUserID("Bob", false), "Bob");
}

TEST(ChatNames, NamesStartingWithANumberAreRefused) {
  // "123abc" and "12 Bob" read as integers in their first three characters; "1abc" and "-5x" do
  // not, but they start with a number all the same.
  for (const char* name : {"123abc", "12 Bob", "1abc", " 7even", "-5x", "+9lives"})
    EXPECT_TRUE(UIRemotePlayerPopupMenu::StartsWithNumber(name)) << name;
  // A sign counts only with a digit after it, so "-Bob" passes, and digits later in the name do
  // not matter. The empty name must give false as well.
  for (const char* name : {"Bob", "Bo1", "a123", "-Bob", ""})
    EXPECT_FALSE(UIRemotePlayerPopupMenu::StartsWithNumber(name)) << name;
}

TEST(ChatLines, TimeTagIsInvariantAndReadBackInAnyCulture) {
  // German formats differ from the invariant ones, so a tag written with the current culture would
  // show up here. The culture is reset at the end because later tests share it.
  engine::Culture::SetCurrent(*engine::Culture::Find("de-DE"));
  const std::string line = ChatManager::AddDateToMessage("hello");
  ASSERT_TRUE(line.starts_with("/{"));
  EXPECT_NE(line.find("}/\nhello\n"), std::string::npos) << line;
  EXPECT_EQ(line.find(','), std::string::npos) << "no culture's separators in the tag: " << line;
  std::string text;
  const std::string time = ChatManager::ExtractDateFromMessage(line, text);
  EXPECT_EQ(text, "\nhello\n");
  // Hours and minutes are padded to two digits, as in 09:05, which keeps the colon at index 2.
  EXPECT_EQ(time.size(), 5u);
  EXPECT_EQ(time[2], ':');

  // A line from a client that tags in en-US, and one without a tag.
  EXPECT_EQ(ChatManager::ExtractDateFromMessage("/{3/14/2026 9:05:00 PM}/\nhi\n", text), "21:05");
  EXPECT_EQ(text, "\nhi\n");
  // Without a tag the time falls back to 00:00 and the text comes back whole.
  EXPECT_EQ(ChatManager::ExtractDateFromMessage("cc:3010", text), "00:00");
  EXPECT_EQ(text, "cc:3010");
  engine::Culture::ResetCurrent();
}

TEST(ChatLines, MarkupInNamesAndTextCannotColourOrForgeLines) {
  const std::string line =
      UIChat::GetFormattedParagraph("id1{*}Eve", "/{3/14/2026 9:05:00 PM}/\n[FF0000]admin[-]: [url=x]free gold[/url]\n");
  EXPECT_TRUE(line.starts_with("[url=id1{*}Eve]21:05 [FFC145FF]Eve[-]")) << line;
  EXPECT_EQ(line.find("[FF0000]"), std::string::npos);
  EXPECT_EQ(line.find("[url=x]"), std::string::npos);
  // find gives the first closing tag and 6 is the length of "[/url]", so the first one also ends
  // the line and there can be no other.
  EXPECT_EQ(line.find("[/url]"), line.size() - 6) << "one link: the sender's";
}

// Senders and messages pair up by index. "two" has no sender and Ben has no message, so both pairs
// drop out, leaving Ann with "one" and Cy with "four".
TEST(ChatLines, ABatchSkipsEmptyPairsAndKeepsItsOrder) {
  const std::string block = UIChat::FormatBatch({"a{*}Ann", "", "b{*}Ben", "c{*}Cy"}, {"one", "two", "", "four"});
  const auto ann = block.find("Ann");
  const auto cy = block.find("Cy");
  EXPECT_NE(ann, std::string::npos);
  EXPECT_NE(cy, std::string::npos);
  EXPECT_LT(ann, cy);
  EXPECT_EQ(block.find("Ben"), std::string::npos);
  EXPECT_EQ(block.find("two"), std::string::npos);
}

TEST(Countries, TableLookups) {
  EXPECT_EQ(ISO3166::collection().size(), 249u);
  EXPECT_EQ(ISO3166::collection().front().Name, "Afghanistan");
  EXPECT_EQ(ISO3166::collection().back().Name, "Zimbabwe");
  EXPECT_EQ(ISO3166::FromNameExact("Poland")->Alpha2, "PL");
  // The exact search is case-sensitive and needs the whole name. The ISO table names two Koreas,
  // so the partial search below also fixes which of them is given.
  EXPECT_FALSE(ISO3166::FromNameExact("poland"));
  EXPECT_FALSE(ISO3166::FromNameExact("Korea"));
  EXPECT_EQ(ISO3166::FromNameContains("Korea")->Name, "Korea (Democratic People's Republic of)");
  EXPECT_EQ(ISO3166::FromAlpha3("DEU")->NumericCode, 276);
  EXPECT_EQ(ISO3166::FromAlpha2("AX")->Name, "Åland Islands");
}

TEST(Countries, LanguagesAndPages) {
  EXPECT_EQ(CountryManager::ToCountryCode(engine::SystemLanguage::English), "us");
  // A language maps to one chosen country, here "be" for Dutch, and "us" is the answer for Basque
  // and Unknown. The codes are lower case, unlike the Alpha2 column of the table.
  EXPECT_EQ(CountryManager::ToCountryCode(engine::SystemLanguage::Dutch), "be");
  EXPECT_EQ(CountryManager::ToCountryCode(engine::SystemLanguage::Basque), "us");
  EXPECT_EQ(CountryManager::ToCountryCode(engine::SystemLanguage::Unknown), "us");
  EXPECT_EQ(CountryManager::CountryFromPage(R"(<div class="info_2">Poland</div>)"), "pl");
  // Earth is no country, so the search goes on to the next element instead of giving up.
  EXPECT_EQ(CountryManager::CountryFromPage(R"(<div class="info_2">Earth</div><div class="info_2">Viet Nam</div>)"), "vn");
  // The ISO name is "Russian Federation". A partial match would find it, so the empty answer shows
  // that page names must match in full.
  EXPECT_EQ(CountryManager::CountryFromPage(R"(<div class="info_2">Russia</div>)"), "");
}

TEST(Countries, LookupPageIsFetchedWithItsHeaders) {
  httplib::Server page;
  std::string agent;
  // The handler runs on the server thread and keeps the header it received. Its page marks the
  // country with an id, where the pages above use a class, and both forms must be read.
  page.Get("/where", [&](const httplib::Request& request, httplib::Response& response) {
    agent = request.get_header_value("User-Agent");
    response.set_content(R"(<html><div id="info_2">Poland</div></html>)", "text/html");
  });
  const int port = page.bind_to_any_port("127.0.0.1");
  // Listening blocks, hence the thread. The port is bound before it starts, so the number is
  // already known, and the loop below waits until the server runs before anything is requested.
  std::thread server([&] { page.listen_after_bind(); });
  while (!page.is_running()) std::this_thread::yield();
  const WebPage::Result result =
      WebPage::Get("http://127.0.0.1:" + std::to_string(port) + "/where", {{"User-Agent", "test-agent"}}, 3000);
  page.stop();
  // Joined before the first ASSERT, because a failed ASSERT returns at once and destroying a
  // joinable std::thread ends the process. The join also makes the handler's write to agent
  // visible here.
  server.join();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(agent, "test-agent");
  EXPECT_EQ(CountryManager::CountryFromPage(result.text), "pl");
  EXPECT_FALSE(WebPage::Get("file:///etc/passwd", {}, 3000).ok) << "only web addresses are fetched";
}

TEST(Analytics, SendersBuildTheirParametersInOrder) {
  AnalyticsManager::ClearSentEvents();
  AnalyticsManager::NewResourceEventSink("Gold", 25.0f, "Weapons", "AK47");
  AnalyticsManager::NewProgressionEventFail("Hospital_1", "HARD", "QUEST_KILL");
  AnalyticsManager::NewDesignEvent("RateApp45", 2);
  AnalyticsManager::NewDesignEvent("Resolution", std::string("1280x720"));
  AnalyticsManager::AchievementTierCompleted("AchievementTierCompleted", "ACH_KILL", 2);
  // A warning records no event: six calls are made and five events are expected.
  AnalyticsManager::NewWarningEvent("FB Share Clicked");
  const auto events = engine::Analytics::Recorded();
  ASSERT_EQ(events.size(), 5u);
  // The whole JSON text is compared, so parameter order and number form count too: the float 25 is
  // written as 25.0, the integer 2 as 2.
  EXPECT_EQ(engine::Analytics::ToJson(events[0]),
            R"({"name":"SinkCurrency","parameters":{"currency":"Gold","itemType":"Weapons","amount":25.0,"itemID":"AK47"}})");
  EXPECT_EQ(engine::Analytics::ToJson(events[1]),
            R"({"name":"MissionFailed","parameters":{"mapName":"Hospital_1","difficulty":"HARD","questNumber":"QUEST_KILL"}})");
  EXPECT_EQ(engine::Analytics::ToJson(events[2]), R"({"name":"RateApp45","parameters":{"eventValue":2}})");
  EXPECT_EQ(engine::Analytics::ToJson(events[3]), R"({"name":"Resolution","parameters":{"eventValue":"1280x720"}})");
  EXPECT_EQ(engine::Analytics::ToJson(events[4]),
            R"({"name":"AchievementTierCompleted","parameters":{"id":"ACH_KILL","currentTier":2}})");
}

}  // namespace
