#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "services/rooms/RoomProtocol.h"

namespace services::rooms {
namespace {

struct Example {
  std::string kind;
  std::vector<std::uint8_t> bytes;
};

// Every ```hex KIND block of the protocol page.
std::vector<Example> DocumentedExamples() {
  const char* root = std::getenv("ASHFANG_SOURCE_DIR");
  const std::filesystem::path path = std::filesystem::path(root ? root : ".") / "docs" / "rooms-protocol.md";
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::vector<Example> examples;
  std::string line;
  Example* open = nullptr;
  while (std::getline(in, line)) {
    if (open == nullptr && line.rfind("```hex ", 0) == 0) {
      examples.push_back({line.substr(7), {}});
      open = &examples.back();
    } else if (open != nullptr && line == "```") {
      open = nullptr;
    } else if (open != nullptr) {
      std::istringstream words(line);
      std::string word;
      while (words >> word) open->bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    }
  }
  return examples;
}

TEST(ProtocolDocTest, EveryDocumentedExampleDecodesToItsKindAndEncodesBack) {
  const std::vector<Example> examples = DocumentedExamples();
  ASSERT_GE(examples.size(), 35u);
  std::set<std::string> kinds;
  for (const Example& e : examples) {
    const auto message = RoomProtocol::Decode(e.bytes);
    ASSERT_TRUE(message.has_value()) << e.kind;
    EXPECT_EQ(RoomProtocol::KindName(RoomProtocol::KindOf(*message)), e.kind);
    EXPECT_EQ(RoomProtocol::Encode(*message), e.bytes) << e.kind;
    kinds.insert(e.kind);
  }
  // Every kind of the protocol has its example.
  EXPECT_EQ(kinds.size(), std::variant_size_v<Message>);
}

TEST(ProtocolDocTest, CutOrPaddedMessagesAreRefused) {
  for (const Example& e : DocumentedExamples()) {
    // A piece's bytes run to the end of its packet: only its header can be cut.
    if (e.kind == "Fragment") {
      for (std::size_t n = 0; n <= 9; ++n)
        EXPECT_FALSE(RoomProtocol::Decode(std::span(e.bytes.data(), n)).has_value()) << "Fragment cut at " << n;
      continue;
    }
    for (std::size_t n = 0; n < e.bytes.size(); ++n)
      EXPECT_FALSE(RoomProtocol::Decode(std::span(e.bytes.data(), n)).has_value()) << e.kind << " cut at " << n;
    std::vector<std::uint8_t> padded = e.bytes;
    padded.push_back(0);
    EXPECT_FALSE(RoomProtocol::Decode(padded).has_value()) << e.kind << " with a byte more";
  }
}

TEST(ProtocolDocTest, OutOfRangeBytesAreRefused) {
  // Stream of one bool: kind 16, view 1, sequence 1, one value of type 4.
  std::vector<std::uint8_t> stream = {0x10, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 1};
  ASSERT_TRUE(RoomProtocol::Decode(stream).has_value());
  stream.back() = 2;  // a bool of 2
  EXPECT_FALSE(RoomProtocol::Decode(stream).has_value());
  stream[11] = 9;  // an unknown value type
  EXPECT_FALSE(RoomProtocol::Decode(stream).has_value());

  std::vector<std::uint8_t> rpc = RoomProtocol::Encode(Rpc{1, "X", RpcTarget::All, 0, {}});
  rpc[8] = 6;  // a call target past the table
  EXPECT_FALSE(RoomProtocol::Decode(rpc).has_value());
  EXPECT_FALSE(RoomProtocol::Decode(std::vector<std::uint8_t>{0x3f}).has_value());  // no such kind
  // A list count far beyond the bytes left reserves nothing and fails.
  EXPECT_FALSE(RoomProtocol::Decode(std::vector<std::uint8_t>{0x09, 0xff, 0xff}).has_value());
}

TEST(ProtocolDocTest, TooLongTextsCannotBeEncoded) {
  EXPECT_TRUE(RoomProtocol::Encode(Rpc{1, std::string(70000, 'x'), RpcTarget::All, 0, {}}).empty());
}

}  // namespace
}  // namespace services::rooms
