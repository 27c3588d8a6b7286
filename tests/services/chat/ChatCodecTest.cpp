/*
 * Checks the chat wire format in both directions and the rules for user names and ids. One table
 * of sample messages serves two tests: one encodes and decodes each sample, the other compares it
 * with the bytes written in the protocol document. A new message kind therefore needs a sample
 * here and an example there, because the two counts must agree.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "services/chat/ChatCodec.h"
#include "services/chat/ChatNames.h"
#include "services/common/Crypto.h"

namespace services::chat {
namespace {

// One value of every kind; the protocol document's examples must decode to exactly these.
const std::map<std::string, ChatMessage>& Samples() {
  // Built once, on the first call. The keys must match the names at the head of the document's
  // example blocks, which are looked up here.
  static const std::map<std::string, ChatMessage> samples = {
      {"Hello", ChatHello{1, "app", "1.32", "P1{*}Bob", "st1.x.y"}},
      {"Subscribe", ChatSubscribe{100, {"global", "us"}}},
      {"Unsubscribe", ChatUnsubscribe{{"us"}}},
      {"Publish", ChatPublish{"global", "hi"}},
      {"PrivateSend", ChatPrivateSend{"P2{*}Ann", "cc:3010"}},
      {"AddFriends", ChatAddFriends{{"P2{*}Ann"}}},
      {"RemoveFriends", ChatRemoveFriends{{"P2{*}Ann"}}},
      {"Welcome", ChatWelcome{"P1{*}Bob"}},
      {"Subscribed", ChatSubscribed{{{"global", true, {"P2{*}Ann"}, {"hi"}}, {"no way", false, {}, {}}}}},
      {"Unsubscribed", ChatUnsubscribed{{"us"}}},
      {"ChannelMessages", ChatChannelMessages{"global", {"P1{*}Bob"}, {"hi"}}},
      {"PrivateMessage", ChatPrivateMessage{"P1{*}Bob", "cc:3010", "P1{*}Bob:P2{*}Ann"}},
      {"Status", ChatStatus{"P2{*}Ann", kStatusOnline, false, ""}},
      {"Error", ChatError{ChatErrorCode::TargetOffline, "the target is not online"}},
      {"Renew", ChatRenew{"st1.x.y"}},
      {"Fragment", ChatFragment{20000, 12285, "hi"}},
      {"TicketExpiring", ChatTicketExpiring{60}},
  };
  return samples;
}

// A mistake made alike in encoding and decoding would pass here; the test against the document
// pins the actual bytes.
TEST(ChatCodecTest, EveryKindSurvivesTheRoundTrip) {
  for (const auto& [name, message] : Samples()) {
    const std::string bytes = ChatCodec::Encode(message);
    ASSERT_FALSE(bytes.empty()) << name;
    const auto decoded = ChatCodec::Decode(bytes);
    ASSERT_TRUE(decoded) << name;
    EXPECT_EQ(*decoded, message) << name;
  }
  // Edge values of the integer fields and texts past plain ASCII.
  const ChatMessage edges = ChatStatus{"Ünïcødé{*}名前", -1, true, std::string(65535, 'm')};
  // 65535 bytes is the longest text a 16-bit length can state, and -1 shows that the status keeps
  // its sign.
  EXPECT_EQ(ChatCodec::Decode(ChatCodec::Encode(edges)), edges);
  // One byte more cannot be stated, so the encoder returns an empty string and does not cut the
  // text.
  EXPECT_TRUE(ChatCodec::Encode(ChatPublish{"global", std::string(65536, 'x')}).empty()) << "longer than a u16 says";
}

TEST(ChatCodecTest, RefusesAnythingButOneWholeMessage) {
  const std::string publish = ChatCodec::Encode(ChatPublish{"global", "hi"});
  const std::string subscribed =
      ChatCodec::Encode(ChatChannelMessages{"global", {"P1{*}Bob"}, {"hi"}});
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Byte strings are built with an explicit length because many contain zero bytes, at which a
  // plain literal would end. The number must be changed along with the bytes.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"unknown kind", std::string("\x08", 1)},
      {"kind 0", std::string("\x00", 1)},
      {"truncated", publish.substr(0, publish.size() - 1)},
      {"trailing byte", publish + "x"},
      {"length past the end", std::string("\x04\x00\x09gl", 5)},
      {"invalid UTF-8", std::string("\x04\x00\x01\xff\x00\x00", 6)},
      {"overlong UTF-8", std::string("\x04\x00\x02\xc0\xaf\x00\x00", 7)},
      {"surrogate", std::string("\x04\x00\x03\xed\xa0\x80\x00\x00", 8)},
      {"bool not 0 or 1", std::string("\x86\x00\x00\x00\x00\x00\x00\x02\x00\x00", 10)},
      {"huge list count", std::string("\x03\xff\xff", 3)},
      {"unequal parallel lists", std::string("\x84\x00\x01g\x00\x01\x00\x01s\x00\x00", 11)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ChatCodec::Decode(c.bytes)) << c.what;
  // Tries every proper beginning, from no bytes to all but the last, so the cuts also fall inside
  // the lists and their counts.
  for (std::size_t cut = 0; cut < subscribed.size(); ++cut)
    EXPECT_FALSE(ChatCodec::Decode(subscribed.substr(0, cut))) << "cut at " << cut;
}

TEST(ChatCodecTest, TheProtocolDocumentsExamplesDecodeToWhatTheySay) {
  // The variable must name the source root; without it the test fails and is not skipped.
  const char* root = std::getenv("ASHFANG_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::string(root) + "/docs/chat-protocol.md");
  ASSERT_TRUE(in) << "docs/chat-protocol.md";
  std::map<std::string, std::string> examples;  // kind name -> bytes
  std::string line, name, hex;
  bool inBlock = false;
  while (std::getline(in, line)) {
    if (!inBlock) {
      // Lines outside a block only look for the opening fence. Clearing name and hex on each of
      // them means every block starts empty.
      inBlock = line == "```hex";
      name.clear();
      hex.clear();
      continue;
    }
    if (line == "```") {
      inBlock = false;
      const auto bytes = Crypto::FromHex(hex);
      ASSERT_TRUE(bytes) << name << ": not hex";
      // emplace does not overwrite, so a second block with the same name is reported here.
      EXPECT_TRUE(examples.emplace(name, *bytes).second) << name << " appears twice";
      continue;
    }
    // The first line of a block is the message kind, and the lines after it are bytes.
    if (name.empty()) {
      name = line;
      continue;
    }
    // Text from '#' on is a remark. Without one, find returns npos and substr keeps the whole
    // line. Spaces are dropped, so "0a 0b # note" adds "0a0b".
    for (const char c : line.substr(0, line.find('#')))
      if (c != ' ') hex.push_back(c);
  }
  EXPECT_FALSE(inBlock) << "an unclosed example";
  // Names in the document are unique and each must be found among the samples, so equal counts
  // mean that no sample lacks an example.
  ASSERT_EQ(examples.size(), Samples().size()) << "one example per message kind";
  for (const auto& [kind, bytes] : examples) {
    const auto sample = Samples().find(kind);
    ASSERT_NE(sample, Samples().end()) << "no such kind: " << kind;
    const auto decoded = ChatCodec::Decode(bytes);
    ASSERT_TRUE(decoded) << kind;
    EXPECT_EQ(*decoded, sample->second) << kind;
    // Encoding must give back the document's bytes exactly, so decoding to the right value is not
    // enough.
    EXPECT_EQ(ChatCodec::Encode(sample->second), bytes) << kind;
  }
}

TEST(ChatNamesTest, NameRules) {
  EXPECT_EQ(ChatNames::CleanName("{A*b}[c]"), "Abc");
  // Names are cut to 15 characters, so the result ends at o, the fifteenth letter.
  EXPECT_EQ(ChatNames::CleanName("abcdefghijklmnopqrst"), "abcdefghijklmno");
  std::string umlauts15, umlauts18;
  // The first 15 go into one string and the last 3 into the other; joined, they make 18. Each is
  // two bytes in UTF-8, so a limit counted in bytes would cut much earlier.
  for (int i = 0; i < 18; ++i) (i < 15 ? umlauts15 : umlauts18) += "ä";
  umlauts18 = umlauts15 + umlauts18;
  EXPECT_EQ(ChatNames::CleanName(umlauts18), umlauts15) << "characters, not bytes";
  // This check looks at the characters used; the form check below also refuses a name of 16.
  EXPECT_FALSE(ChatNames::IsNameValid("Ab[c"));
  EXPECT_TRUE(ChatNames::IsNameValid("Ab c"));

  struct Case {
    std::string name;
    bool ok;
  };
  // An empty name passes. 15 characters pass and 16 do not, and a byte that is not UTF-8 fails
  // whatever the length.
  for (const auto& [name, ok] : std::vector<Case>{{"Bob", true},
                                                  {"", true},
                                                  {std::string(15, 'a'), true},
                                                  {std::string(16, 'a'), false},
                                                  {"äääääääääääääää", true},
                                                  {"Bo*b", false},
                                                  {"Bo}b", false},
                                                  {"\xff", false}})
    EXPECT_EQ(ChatNames::IsNameFormValid(name), ok) << name;

  std::string_view id, name;
  ASSERT_TRUE(ChatNames::SplitUserId("ABC123{*}Bob", id, name));
  EXPECT_EQ(id, "ABC123");
  EXPECT_EQ(name, "Bob");
  EXPECT_FALSE(ChatNames::SplitUserId("Bob", id, name));
  // The two ids are put in a fixed order, so both partners arrive at the same channel name.
  EXPECT_EQ(ChatNames::PrivateChannelName("P2{*}Ann", "P1{*}Bob"), ChatNames::PrivateChannelName("P1{*}Bob", "P2{*}Ann"));
  EXPECT_EQ(ChatNames::PrivateChannelName("P2{*}Ann", "P1{*}Bob"), "P1{*}Bob:P2{*}Ann");
}

}  // namespace
}  // namespace services::chat
