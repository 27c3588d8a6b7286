#pragma once

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>
#include <string_view>

// The player's country: a lower-case ISO 3166-1 alpha-2 code in the save store under
// "country_code", found once when the main menu starts without one, from an IP-lookup page
// when one is set, else from the device's language.
class CountryManager : public engine::Component {
 public:
  static constexpr const char* COUNTRY_KEY = "country_code";
  // The IP-lookup page. Empty by default: sending the player's address to an outside party is
  // the operator's choice.
  static constexpr std::string_view LOOKUP_URL_SETTING = "country_lookup_url";
  static constexpr long LOOKUP_TIMEOUT_MS = 3000;

  static std::string GetCountry();
  static bool HasCountry();
  engine::Routine GetUserCountryByIp();
  // The country named by the first match on the page that is exactly a table name; empty when
  // none is.
  static std::string CountryFromPage(const std::string& page);
  static void FindCountryAlternative();
  static std::string ToCountryCode(engine::SystemLanguage language);
  static std::string GetTextureForCountry();
  static std::string GetTextureForCountry(const std::string& code);
  void GetGeographicalCoordinates();
};
