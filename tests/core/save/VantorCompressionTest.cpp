/*
 * Checks that compressing a text and decompressing the result gives the text back, and that
 * damaged input comes back as nullopt with a logged warning. A packed text is Base64 over a
 * four-byte length, low byte first, followed by a gzip stream. The Base64 and length helpers open
 * a packed text so that a test can look at its bytes, or damage chosen ones and pack it again.
 */
#include "core/save/VantorCompression.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes well-formed Base64. EVP_DecodeBlock writes three bytes for every four characters and
// counts padding as zero bytes, so one byte is dropped per '=': "AAAAAA==" decodes to 6 bytes and
// is cut to 4.
Bytes FromBase64(std::string_view text) {
  Bytes bytes(text.size());
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  const auto padding = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
  bytes.resize(static_cast<std::size_t>(n) - padding);
  return bytes;
}

// Every started group of three bytes takes four characters, so 4 bytes give 4 * (6 / 3) = 8.
// EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
std::string ToBase64(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  return text;
}

// The top byte is widened to unsigned before its shift, because a value of 0x80 or more moved up
// 24 bits does not fit an int. Four 0xFF bytes read back as -1.
std::int32_t LengthField(const Bytes& bytes) {
  return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void SetLengthField(Bytes& bytes, std::uint32_t length) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(length >> (8 * i));
}

TEST(VantorCompression, EmptyTextIsAZeroLengthAndAnEmptyGzipStream) {
  const std::string packed = VantorCompression::CompressString("");
  const Bytes bytes = FromBase64(packed);
  ASSERT_GE(bytes.size(), 4u + 18u);  // gzip header and trailer
  EXPECT_EQ(LengthField(bytes), 0);
  EXPECT_EQ(bytes[4], 0x1F);
  EXPECT_EQ(bytes[5], 0x8B);
  EXPECT_EQ(VantorCompression::DecompressString(packed), "");
}

TEST(VantorCompression, LengthCountsUtf8BytesAndNonLatinTextRoundTrips) {
  const std::string text = "Zażółć gęślą jaźń ☠ 日本語 🧟";
  const std::string packed = VantorCompression::CompressString(text);
  // The length is in bytes, not characters: "ż" alone counts as two.
  EXPECT_EQ(LengthField(FromBase64(packed)), static_cast<std::int32_t>(text.size()));
  EXPECT_EQ(VantorCompression::DecompressString(packed), text);
}

TEST(VantorCompression, RoundTripsLargeTexts) {
  // The fixed seed gives the same bytes on every run. Noise hardly shrinks while the repetitive
  // quest text shrinks a lot, so both extremes are covered; the noise is not valid UTF-8 either,
  // so the bytes must pass through unchanged.
  std::mt19937 random(7);
  std::string noise(300000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string quests;
  while (quests.size() < 200000) quests += "{\"$type\":\"QuestInfo, Ashfang\",\"QuestID\":\"kill_amount_" + std::to_string(quests.size()) + "\"},";
  for (const std::string& text : {noise, quests}) {
    EXPECT_EQ(VantorCompression::DecompressString(VantorCompression::CompressString(text)), text);
  }
}

TEST(VantorCompression, ReadsAStreamMadeByTheGzipTool) {
  // printf 'Ashfang gzip vector: zażółć ☠' | gzip -9n, after its byte count (35) as four bytes.
  EXPECT_EQ(VantorCompression::DecompressString(
                "IwAAAB+LCAAAAAAAAgNzLM5IS8xLV0ivyixQKEtNLskvslKoSjy65/Dmo01H2hUezVgAACkzehsjAAAA"),
            "Ashfang gzip vector: zażółć ☠");
}

TEST(VantorCompression, DamagedInputIsAFailureNotACrash) {
  const Bytes good = FromBase64(VantorCompression::CompressString("a quest list that was saved earlier"));
  // Each change works on its own copy, so no damage carries over to the next case.
  const auto with = [&](auto change) {
    Bytes bytes = good;
    change(bytes);
    return ToBase64(bytes);
  };
  struct Case {
    const char* what;
    std::string text;
  };
  // The stream starts at byte 4 and its plain header takes ten bytes, so byte 16 lies in the
  // deflate data. The last eight bytes are the checksum and then the size, so size - 6 is the
  // checksum's third byte, and cutting six bytes leaves only half the checksum. 0x78 0x9C is how a
  // zlib stream begins.
  const std::vector<Case> cases = {
      {"not Base64", "#not base64#"},
      {"group cut short", "AAAAA"},
      {"no length field", "AAA="},
      {"length only", "AAAAAA=="},
      {"negative length", with([](Bytes& b) { SetLengthField(b, 0xFFFFFFFFu); })},
      {"length beyond what the data can hold", with([](Bytes& b) { SetLengthField(b, 0x7FFFFFFFu); })},
      {"length above the data", with([](Bytes& b) { SetLengthField(b, static_cast<std::uint32_t>(LengthField(b) + 1)); })},
      {"length below the data", with([](Bytes& b) { SetLengthField(b, static_cast<std::uint32_t>(LengthField(b) - 1)); })},
      {"stream cut short", with([](Bytes& b) { b.resize(b.size() - 6); })},
      {"damaged deflate data", with([](Bytes& b) { b[16] ^= 0x55; })},
      {"damaged checksum", with([](Bytes& b) { b[b.size() - 6] ^= 0x01; })},
      {"not gzip", with([](Bytes& b) { b[4] = 0x78; b[5] = 0x9C; })},
  };
  for (const Case& c : cases) {
    // A new capture per case, so a warning from an earlier one cannot satisfy the check.
    engine::LogCapture capture;
    EXPECT_EQ(VantorCompression::DecompressString(c.text), std::nullopt) << c.what;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "VantorCompression.DecompressString")) << c.what;
  }
}

}  // namespace
