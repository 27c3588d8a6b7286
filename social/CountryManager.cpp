#include "social/CountryManager.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "missions/LevelManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

using L = engine::SystemLanguage;

constexpr std::pair<L, const char*> kCodes[] = {
    {L::Afrikaans, "ZA"}, {L::Arabic, "SA"},     {L::Basque, "US"},     {L::Belarusian, "BY"},
    {L::Bulgarian, "BG"}, {L::Catalan, "ES"},    {L::Chinese, "CN"},    {L::Czech, "CZ"},
    {L::Danish, "DK"},    {L::Dutch, "BE"},      {L::English, "US"},    {L::Estonian, "EE"},
    {L::Faroese, "FO"},   {L::Finnish, "FI"},    {L::French, "FR"},     {L::German, "DE"},
    {L::Greek, "GR"},     {L::Hebrew, "IL"},     {L::Hungarian, "HU"},  {L::Icelandic, "IS"},
    {L::Indonesian, "ID"}, {L::Italian, "IT"},   {L::Japanese, "JP"},   {L::Korean, "KR"},
    {L::Latvian, "LV"},   {L::Lithuanian, "LT"}, {L::Norwegian, "NO"},  {L::Polish, "PL"},
    {L::Portuguese, "PT"}, {L::Romanian, "RO"},  {L::Russian, "RU"},    {L::SerboCroatian, "RS"},
    {L::Slovak, "SK"},    {L::Slovenian, "SI"},  {L::Spanish, "ES"},    {L::Swedish, "SE"},
    {L::Thai, "TH"},      {L::Turkish, "TR"},    {L::Ukrainian, "UA"},  {L::Vietnamese, "VN"},
    {L::ChineseSimplified, "CN"}, {L::ChineseTraditional, "CN"}, {L::Unknown, "US"},
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::string CountryManager::GetCountry() { return SaveManager::GetString(COUNTRY_KEY, ""); }

bool CountryManager::HasCountry() { return !GetCountry().empty(); }

std::string CountryManager::ToCountryCode(engine::SystemLanguage language) {
  for (const auto& [lang, code] : kCodes)
    if (lang == language) return Lower(code);
  return "us";
}

void CountryManager::FindCountryAlternative() {
  const std::string code = ToCountryCode(engine::Application::systemLanguage());
  engine::Log::Info("Country code systemLanguage: " + code);
  SaveManager::SetString(COUNTRY_KEY, code);
  if (LevelManager::IsMainMenu()) {
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SaveStats();
  }
}

engine::Routine CountryManager::GetUserCountryByIp() {
  FindCountryAlternative();
  co_return;
}
