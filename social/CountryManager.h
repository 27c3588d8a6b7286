#pragma once

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Routine.h"

#include <string>

// The player's country: a lower-case ISO 3166-1 alpha-2 code in the save store under
// "country_code", found once when the main menu starts without one.
class CountryManager : public engine::Component {
 public:
  static constexpr const char* COUNTRY_KEY = "country_code";

  static std::string GetCountry();
  static bool HasCountry();
  // Finds the country and stores it. The look-up by network address is not part of this
  // build, so the device's language decides.
  engine::Routine GetUserCountryByIp();
  static void FindCountryAlternative();
  static std::string ToCountryCode(engine::SystemLanguage language);
};
