#pragma once

#include "services/ads/AdsListener.h"

#include <optional>
#include <string>
#include <string_view>

namespace services::ads {

// The local stand-in of the ads service: no network and nothing on screen. Initialising, loading
// and showing answer at once through the listener; how every show ends is a setting (SetOutcome,
// or the environment variable ASHFANG_ADS_OUTCOME = completed | skipped | failed), completed by
// default. A device without ads support is one more setting (SetSupported).
class AdsService {
 public:
  AdsService() = delete;

  static bool IsSupported();
  static bool IsInitialized();
  static void Initialize(const std::string& gameId, bool testMode, AdsListener* listener);
  static void Load(const std::string& placement, AdsListener* listener);
  static bool IsReady(const std::string& placement);
  // Shows an interstitial or a rewarded video of that placement.
  static void Show(const std::string& placement, AdsListener* listener);

  static void SetOutcome(std::optional<ShowOutcome> outcome);  // none: the environment's, else completed
  static ShowOutcome Outcome();
  static void SetSupported(bool supported);
  // Whether Initialize completes (false: it reports a failure and stays uninitialised).
  static void SetInitializationSucceeds(bool succeeds);
  // How many shows have run, for tests and headless runs.
  static int ShowCount();
  static std::string LastShownPlacement();
  // Back to a fresh process: uninitialised, nothing loaded, the default settings.
  static void Reset();

  static std::optional<ShowOutcome> ParseOutcome(std::string_view text);
};

}  // namespace services::ads
