#include "core/save/WexloSzyfratorDrugi.h"

#include "core/settings/GameSettings.h"
#include "engine/Log.h"

std::u16string WexloSzyfratorDrugi::DecEnc(std::u16string_view text) {
  const std::string key = GameSettings::SaveKey();
  // The save key is letters and digits, so each byte is one code unit.
  return DecEnc(text, std::u16string(key.begin(), key.end()));
}

std::u16string WexloSzyfratorDrugi::DecEnc(std::u16string_view text, std::u16string_view key) {
  if (key.empty()) {
    if (!text.empty()) engine::Log::Warning("WexloSzyfratorDrugi.DecEnc: the key is empty");
    return {};
  }
  std::u16string result(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    result[i] = static_cast<char16_t>(text[i] ^ key[i % key.size()]);
  }
  return result;
}
