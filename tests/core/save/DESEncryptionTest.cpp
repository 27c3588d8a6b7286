/*
 * Drives DESEncryption through its public calls: round trips, a cipher text produced by another
 * tool, refusal of wrong passwords and damaged input, and the MD5 helpers. Where a failed decrypt
 * must clear its output, the out string starts as "stale", so a result left untouched shows up.
 * Tests that judge the log open an engine::LogCapture before the call and read it afterwards. The
 * cipher layout they rely on is an 8-byte vector followed by whole 8-byte blocks, all in Base64.
 */
#include "core/save/DESEncryption.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

// The wrong-password tests pass this text with its last letter changed, so a key derivation that
// ignored the tail would be noticed.
constexpr std::string_view kPassword = "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs";

// Made outside this code with the openssl command-line tool, vector a1b2c3d4e5f60718:
//   openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:$PASSWORD
//     -kdfopt hexsalt:a1b2c3d4e5f60718 -kdfopt iter:1000 PBKDF2        (gives 15B457E6F083898E)
//   openssl enc -des-cbc -provider legacy -provider default -K 15B457E6F083898E
//     -iv a1b2c3d4e5f60718 -in plain.txt
// then the vector and the cipher text together in Base64.
constexpr std::string_view kKnownPlain = "{\"id\":\"kat\",\"text\":\"Zażółć gęślą jaźń ☠ 日本\"}";
// 96 characters without padding are 72 bytes: the 8-byte vector and 64 bytes of cipher, since the
// 59 bytes of plain text are padded by 5.
constexpr std::string_view kKnownCipher =
    "obLD1OX2BxjPql9FtTAVUqwBDAsu9INNF7682g6WJXjsGe1TQFpKMJod8BA1RBHhx4a5SFPgvbjOc7ZoWUJU0yLZdUf+gdcr";

// The text must be well-formed Base64. EVP_DecodeBlock counts '=' as zero bytes, so they are taken
// off again: 12 characters ending in one '=' give 9, less 1, which is 8.
std::vector<unsigned char> DecodeBase64(std::string_view text) {
  std::vector<unsigned char> bytes(text.size());
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  const auto padding = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
  bytes.resize(static_cast<std::size_t>(n) - padding);
  return bytes;
}

bool AnyLineContains(const engine::LogCapture& capture, std::string_view fragment) {
  for (const engine::LogEntry& entry : capture.Entries()) {
    if (entry.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

TEST(DESEncryption, RoundTripsTextsOfEveryLength) {
  DESEncryption des;
  // Sizes are in UTF-8 bytes and sit around the block edge: 0 bytes give 8 + 8 = 16, 8 bytes give
  // 8 + 16 = 24 because a full last block still gets a block of padding.
  const std::vector<std::string> texts = {"", "a", "exactly8", "nine char", "Zażółć gęślą jaźń ☠ 日本語",
                                          std::string(10000, 'x')};
  for (const std::string& text : texts) {
    const std::string cipher = des.Encrypt(text, kPassword);
    // The vector, then whole blocks with at least one byte of padding.
    EXPECT_EQ(DecodeBase64(cipher).size(), 8 + (text.size() / 8 + 1) * 8) << text.size();
    std::string plain = "stale";
    EXPECT_TRUE(des.TryDecrypt(cipher, kPassword, plain)) << text.size();
    EXPECT_EQ(plain, text);
  }
}

TEST(DESEncryption, EveryEncryptionDrawsANewVector) {
  DESEncryption des;
  const std::string first = des.Encrypt("same text", kPassword);
  const std::string second = des.Encrypt("same text", kPassword);
  EXPECT_NE(first, second);
  // Ten Base64 characters carry 60 bits, all from the 64-bit vector, so this compares the vectors
  // and no cipher bytes.
  EXPECT_NE(first.substr(0, 10), second.substr(0, 10));
  std::string plain;
  ASSERT_TRUE(des.TryDecrypt(first, kPassword, plain));
  EXPECT_EQ(plain, "same text");
  ASSERT_TRUE(des.TryDecrypt(second, kPassword, plain));
  EXPECT_EQ(plain, "same text");
}

// A round trip would still pass if both directions shared a mistake in key derivation or layout; a
// text from another tool would not.
TEST(DESEncryption, ReadsTheIndependentlyMadeVector) {
  DESEncryption des;
  std::string plain;
  ASSERT_TRUE(des.TryDecrypt(kKnownCipher, kPassword, plain));
  EXPECT_EQ(plain, kKnownPlain);
  // Files often end in a line break or wrap their Base64.
  const std::string wrapped = std::string(kKnownCipher.substr(0, 40)) + "\r\n" + std::string(kKnownCipher.substr(40)) + "\n";
  ASSERT_TRUE(des.TryDecrypt(wrapped, kPassword, plain));
  EXPECT_EQ(plain, kKnownPlain);
}

TEST(DESEncryption, RefusesAWrongPassword) {
  engine::LogCapture capture;
  DESEncryption des;
  std::string plain = "stale";
  EXPECT_FALSE(des.TryDecrypt(kKnownCipher, "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Ft", plain));
  EXPECT_EQ(plain, "");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "DESEncryption.TryDecrypt"));
  // The fragment stops before the last letter, so it matches both the right password and the wrong
  // one.
  EXPECT_FALSE(AnyLineContains(capture, "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1F"));
}

// The padding alone lets about one wrong password in 256 through; every one must be refused.
TEST(DESEncryption, RefusesAWrongPasswordOnEveryVector) {
  engine::LogCapture capture;
  DESEncryption des;
  int accepted = 0;
  // With the padding as the sole check, about 1500 / 256, or 6, of these would be accepted. Each
  // pass encrypts anew, so the wrong key meets a different vector each time.
  for (int i = 0; i < 1500; ++i) {
    const std::string cipher = des.Encrypt(R"([{"Title":"Zażółć"}])", kPassword);
    std::string plain;
    if (des.TryDecrypt(cipher, "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Ft", plain)) ++accepted;
  }
  EXPECT_EQ(accepted, 0);
}

TEST(DESEncryption, RefusesDamagedTextsWithoutThrowing) {
  const std::string known(kKnownCipher);
  std::string flipped = known;
  // The third character from the end lies in the last group of four, hence in the last three
  // bytes. Picking 'B' when it is already 'A' makes sure that it changes.
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';  // last block, padding breaks
  struct Case {
    const char* what;
    std::string text;
  };
  // The cases go from broken Base64 to valid Base64 of a wrong size: 8 bytes, then 15. Cutting 12
  // characters removes 9 bytes, leaving whole groups but a cipher of 55 bytes, which ends inside a
  // block.
  const std::vector<Case> cases = {
      {"not Base64", "this is not Base64!"},
      {"padding inside", known.substr(0, 8) + "=" + known.substr(9)},
      {"lone character", "A"},
      {"group cut short", known.substr(0, known.size() - 1)},
      {"vector only", "AAAAAAAAAAA="},
      {"vector and a partial block", "AAAAAAAAAAAAAAAAAAAA"},
      {"last block cut off", known.substr(0, known.size() - 12)},
      {"damaged last block", flipped},
  };
  DESEncryption des;
  for (const Case& c : cases) {
    // A new capture for each case, so an earlier warning can't satisfy a later check.
    engine::LogCapture capture;
    std::string plain = "stale";
    EXPECT_FALSE(des.TryDecrypt(c.text, kPassword, plain)) << c.what;
    EXPECT_EQ(plain, "") << c.what;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "DESEncryption.TryDecrypt")) << c.what;
  }
}

TEST(DESEncryption, EmptyInputsFailQuietly) {
  engine::LogCapture capture;
  DESEncryption des;
  std::string plain = "stale";
  EXPECT_FALSE(des.TryDecrypt("", kPassword, plain));
  EXPECT_EQ(plain, "");
  plain = "stale";
  // An empty password is silent here, while Encrypt logs a warning for it.
  EXPECT_FALSE(des.TryDecrypt(kKnownCipher, "", plain));
  EXPECT_EQ(plain, "");
  EXPECT_TRUE(capture.Entries().empty());
}

TEST(DESEncryption, AnEmptyPasswordIsAnArgumentError) {
  engine::LogCapture capture;
  DESEncryption des;
  // "" can't be taken for a cipher text: even an empty plain text encrypts to 16 bytes, 24
  // characters.
  EXPECT_EQ(des.Encrypt("text", ""), "");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "password"));
}

TEST(DESEncryption, SkipsAByteOrderMarkOnReading) {
  DESEncryption des;
  std::string plain;
  // The mark is encrypted with the rest, so it is the reading side that drops it. '[' also ends
  // the \xBF escape; a hex digit there would be read as part of it.
  ASSERT_TRUE(des.TryDecrypt(des.Encrypt("\xEF\xBB\xBF[1,2]", kPassword), kPassword, plain));
  EXPECT_EQ(plain, "[1,2]");
}

TEST(DESEncryption, Md5TextsAreLowerCaseHex) {
  const DESEncryption des;
  EXPECT_EQ(des.GenerateMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(des.GenerateMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(des.GenerateMD5("ąę"), "06097d313da8e1b3d85caae057e77884");
  EXPECT_TRUE(des.AreEqualHash("same", "same"));
  // The comparison is case-sensitive, so hashes compared this way must agree on lower case.
  EXPECT_FALSE(des.AreEqualHash("same", "Same"));
}

}  // namespace
