/*
 * Checks a scrambler that XORs UTF-16 code units with a key repeated along the text, so the same
 * call scrambles and restores. Without a key argument it uses the save key of the loaded settings,
 * and an empty key gives an empty result and a warning.
 */
#include "core/save/WexloSzyfratorDrugi.h"

#include <gtest/gtest.h>

#include "core/settings/GameSettings.h"
#include "engine/Log.h"

namespace {

TEST(WexloSzyfratorDrugi, XorsEachCodeUnitWithTheRepeatingKey) {
  // The third unit starts the key again: 'c' 0x63 ^ 'A' 0x41 = 0x22, then 'a' 0x61 ^ 'B' 0x42 =
  // 0x23.
  EXPECT_EQ(WexloSzyfratorDrugi::DecEnc(u"abcab", u"AB"), u"\x20\x20\x22\x23\x23");
  // A unit equal to its key unit becomes zero. The expected string is built by count, since a
  // literal would end at that zero.
  EXPECT_EQ(WexloSzyfratorDrugi::DecEnc(u"\x0041", u"\x0041"), std::u16string(1, u'\0'));
}

TEST(WexloSzyfratorDrugi, TwiceGivesTheTextBack) {
  const std::u16string key = u"eIdd1Fj37NfDtq0rVp3MbH3Vfi";
  const std::u16string texts[] = {u"", u"short", u"Zażółć gęślą jaźń ☠ 日本語 \xD83E\xDDDF",
                                  std::u16string(100, u'q')};
  for (const std::u16string& text : texts) {
    const std::u16string scrambled = WexloSzyfratorDrugi::DecEnc(text, key);
    EXPECT_EQ(scrambled.size(), text.size());
    if (!text.empty()) {
      EXPECT_NE(scrambled, text);
    }
    EXPECT_EQ(WexloSzyfratorDrugi::DecEnc(scrambled, key), text);
  }
}

TEST(WexloSzyfratorDrugi, UsesTheSaveKeyOfTheSettings) {
  ASSERT_TRUE(GameSettings::LoadText(R"({"save_key":"Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs"})"));
  EXPECT_EQ(WexloSzyfratorDrugi::DecEnc(u"inventory"), WexloSzyfratorDrugi::DecEnc(u"inventory", u"Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs"));
}

TEST(WexloSzyfratorDrugi, AnEmptyKeyNeverGivesTheTextInTheClear) {
  engine::LogCapture capture;
  EXPECT_EQ(WexloSzyfratorDrugi::DecEnc(u"secret", u""), u"");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "key is empty"));
}

}  // namespace
