/*
 * Finds a two-letter country code for the player and keeps it in the save data in lower case.
 * GetUserCountryByIp fetches a web page, CountryFromPage picks the country name out of it, and
 * StoreCountry saves the code. If the address is not set, the request fails or no known name is
 * found, FindCountryAlternative derives the code from the system language instead. Readers use
 * GetCountry, where an empty string means not determined yet, or GetTextureForCountry for a flag
 * that can be drawn.
 */
#include "social/CountryManager.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "missions/LevelManager.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "social/ISO3166.h"
#include "social/WebPage.h"

#include <chrono>
#include <regex>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

using L = engine::SystemLanguage;

// One country per language, in upper case; ToCountryCode lowers it. The table is searched from the
// top, so the first entry for a language counts.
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
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

namespace {

// Writes the key in any scene, but asks the menu to save the stats just in the main menu.
void StoreCountry(const std::string& code) {
  SaveManager::SetString(CountryManager::COUNTRY_KEY, code);
  if (LevelManager::IsMainMenu())
    if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SaveStats();
}

std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  // Blank text has to leave here, since substr would throw for a start of npos. Otherwise " de"
  // plus a line break starts at 1 and ends at 2, giving length 2 and "de".
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

}  // namespace

std::string CountryManager::GetCountry() { return SaveManager::GetString(COUNTRY_KEY, ""); }

bool CountryManager::HasCountry() { return !GetCountry().empty(); }

// German maps to "DE" and returns "de"; a language missing from the table returns "us".
std::string CountryManager::ToCountryCode(engine::SystemLanguage language) {
  for (const auto& [lang, code] : kCodes)
    if (lang == language) return Lower(code);
  return "us";
}

void CountryManager::FindCountryAlternative() {
  const std::string code = ToCountryCode(engine::Application::systemLanguage());
  engine::Log::Info("Country code systemLanguage: " + code);
  StoreCountry(code);
}


// Goes through the matching cells in page order and returns the first whose text is exactly a
// known country name, so cells with other data are passed over. A cell holding Germany gives "de";
// a page without a known name gives an empty string.
std::string CountryManager::CountryFromPage(const std::string& page) {
  // The lazy group stops at the nearest closing div, so one match cannot swallow several cells.
  // The dot does not match a line break, so a cell has to stand on one line. Being static, the
  // pattern is compiled once.
  static const std::regex pattern{R"(info_2">(.*?)</div>)"};
  for (auto it = std::sregex_iterator(page.begin(), page.end(), pattern); it != std::sregex_iterator(); ++it) {
    Helpers::DebugLog("c match value: " + it->str(0));
    if (const auto country = ISO3166::FromNameExact((*it)[1].str())) return Lower(Trimmed(country->Alpha2));
  }
  return {};
}

// Stores a code on each path, from the page or from the language, so HasCountry normally holds
// once the routine has finished.
engine::Routine CountryManager::GetUserCountryByIp() {
  const auto started = std::chrono::steady_clock::now();
  const std::string url = engine::Settings::GetString(LOOKUP_URL_SETTING);
  if (url.empty()) {
    FindCountryAlternative();
    co_return;
  }
  WebPage::Result page;
  // The request blocks until it answers or times out, so it runs on a worker thread to keep the
  // game from freezing.
  co_await engine::ToWorker();
  page = WebPage::Get(url,
                      {{"Content-Type", "application/json"},
                       {"User-Agent",
                        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                        "Chrome/111.0.0.0 Safari/537.36"}},
                      LOOKUP_TIMEOUT_MS);
  // Back on the main thread before any result is handled, because StoreCountry searches the scene
  // and calls into the menu.
  co_await engine::ToMain();
  if (!page.ok) {
    Helpers::DebugLog("GetUserCountryByIp: web request failed: " + page.error);
    FindCountryAlternative();
    co_return;
  }
  Helpers::DebugLog(page.text);
  const std::string code = CountryFromPage(page.text);
  if (code.empty()) {
    engine::Log::Warning("GetUserCountryByIp() failed: country variable is null. Reverting to alternative.");
    FindCountryAlternative();
  } else {
    Helpers::DebugLog("Regex country: " + code);
    StoreCountry(code);
  }
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  Helpers::DebugLog(" Country find took " + std::to_string(elapsed));
}

std::string CountryManager::GetTextureForCountry() { return GetTextureForCountry(GetCountry()); }

// Texture names are the lower-case codes: " DE " is looked up as "de". An empty code, or one
// without a texture, falls back to "us", so the caller gets a non-empty name.
std::string CountryManager::GetTextureForCountry(const std::string& code) {
  const std::string name = Lower(Trimmed(code));
  return !name.empty() && engine::Resources::HasTexture(name) ? name : "us";
}

// The location service is not part of this build, so the detection goes straight to the
// language's country.
void CountryManager::GetGeographicalCoordinates() {
  engine::Log::Warning("Exiting found country using input location: timed out");
  FindCountryAlternative();
}
