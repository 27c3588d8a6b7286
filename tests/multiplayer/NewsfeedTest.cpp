/*
 * Tests the lines a match writes into its newsfeed and the feed that shows them. The line builders
 * are static, so their results are compared directly, once as plain text and once as raw markup.
 * The feed itself needs a scene: a component with a label gets messages, and the test driver moves
 * the time on to watch them disappear.
 */
#include "content/Content.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "ui/Markup.h"
#include "ui/UILabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Plain(const std::string& line) {
  std::string text = ui::Markup::Parse(line).plain;
  // The zero-width space takes three bytes in UTF-8, hence the 3; erasing fewer would leave broken
  // characters that match no expected text.
  for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
  return text;
}

class Newsfeed : public ::testing::Test {
 protected:
  Newsfeed() { RegisterContent(); }
  engine::TestDriver driver;
};

TEST_F(Newsfeed, EachEventReadsInTheReceiversWordsAndColours) {
  using F = NetworkNewsfeed;
  const std::string red = Helpers::ColorToHex(SaveManager::Colors::COLOR_TEAM_RED);
  const std::string blue = Helpers::ColorToHex(SaveManager::Colors::COLOR_TEAM_BLUE);
  const std::string green = Helpers::ColorToHex(SaveManager::Colors::COLOR_GREEN);
  struct Case {
    std::string line, plain, marked;
  };
  // JoinedTeamLine takes the new team and then the old one: moving to 2 from 1 keeps Ann in red,
  // the colour of the team she leaves.
  const Case cases[] = {
      {F::JoinedOrLeftLine("Ann", true), "Ann joined the game", "[" + green + "]Ann[-]"},
      {F::JoinedOrLeftLine("Ann", false), "Ann left the game", "[" + green + "]Ann[-]"},
      {F::KilledByLine("Ann", "Bob", false), "Ann  killed by  Bob ", "[" + green + "]Ann[-]"},
      {F::KilledByLine("Ann", "a zombie", true), "Ann mauled by a zombie ", "a zombie"},
      {F::KilledByTeamLine(1, "Ann", 2, "Bob"), "Ann killed by Bob", "[" + blue + "]Bob[-]"},
      {F::JoinedTeamLine("Ann", 2, 1), "Ann joined Blue team", "[" + red + "]Ann[-]"},
      // No old team: the name in no colour.
      {F::JoinedTeamLine("Ann", 1, 0), "Ann joined Red team", "Ann joined [" + red + "]"},
      {*F::FlagLine(1, "Ann", 2, 0), "Ann picked up Blue team flag", "[" + red + "]Ann[-]"},
      {*F::FlagLine(2, "Bob", 2, 1), "Bob dropped Blue team flag", "[" + blue + "]Bob[-]"},
      {*F::FlagLine(2, "Bob", 2, 3), "Bob returned Blue team flag", ""},
      {*F::FlagLine(2, "Bob", 2, 2), "Bob scores for Blue team", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Plain(c.line), c.plain);
    EXPECT_NE(c.line.find(c.marked), std::string::npos) << c.line;
  }
  // Events 0 to 3 have a wording. Another number, be it 4 or the byte's maximum 255, gives an
  // empty result, so callers must test it before reading.
  EXPECT_FALSE(F::FlagLine(1, "Ann", 2, 4));
  EXPECT_FALSE(F::FlagLine(1, "Ann", 2, 255));
}

TEST_F(Newsfeed, ShowsTheNewestSevenAndLosesTheOldestEveryTenSeconds) {
  engine::GameObject& object = engine::GameObject::Create("Newsfeed");
  NetworkNewsfeed& feed = object.AddComponent<NetworkNewsfeed>();
  engine::GameObject& labelObject = engine::GameObject::Create("lblMessage", &object.transform());
  feed.lblMessage = labelObject.AddComponent<ui::UILabel>();
  driver.Frames(1);
  for (int i = 1; i <= 8; ++i) feed.AddMessage("line " + std::to_string(i));
  ASSERT_EQ(feed.Lines().size(), 7u);
  EXPECT_EQ(feed.Lines().front(), "line 2");
  EXPECT_EQ(feed.lblMessage->text(), "line 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n");

  driver.Seconds(9.8f);
  EXPECT_EQ(feed.Lines().size(), 7u);
  for (int pass = 1; pass <= 7; ++pass) {
    // 9.8 and 0.4 seconds end just past the first pass at 10; each further step of 10 then lands
    // just past the next one.
    driver.Seconds(pass == 1 ? 0.4f : 10.0f);
    ASSERT_EQ(feed.Lines().size(), 7u - pass) << "after pass " << pass;
  }
  EXPECT_EQ(feed.lblMessage->text(), "");
  // One more pass over an empty feed must do no harm.
  driver.Seconds(10.0f);
  EXPECT_TRUE(feed.Lines().empty());

  // Switched off, the loop ends at its next pass.
  feed.AddMessage("kept");
  object.SetActive(false);
  object.SetActive(true);
  // 25 seconds would cover two passes, so the line could not survive if the loop still ran or had
  // been started again by the reactivation.
  driver.Seconds(25.0f);
  EXPECT_EQ(feed.Lines().size(), 1u);
}

}  // namespace
