#pragma once

#include <string>

namespace services::ads {

// How a shown ad ended, as the service reports it.
enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

// The outcome a local run makes every show end with.
enum class ShowOutcome { COMPLETED, SKIPPED, FAILED };

// The callbacks of the ads service; all run on the thread that called into the service.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void OnInitializationComplete() {}
  virtual void OnInitializationFailed(int /*error*/, const std::string& /*message*/) {}
  virtual void OnAdsAdLoaded(const std::string& /*placement*/) {}
  virtual void OnAdsFailedToLoad(const std::string& /*placement*/, int /*error*/, const std::string& /*message*/) {}
  virtual void OnAdsShowFailure(const std::string& /*placement*/, int /*error*/, const std::string& /*message*/) {}
  virtual void OnAdsShowStart(const std::string& /*placement*/) {}
  virtual void OnAdsShowClick(const std::string& /*placement*/) {}
  virtual void OnAdsShowComplete(const std::string& /*placement*/, ShowCompletionState /*state*/) {}
};

}  // namespace services::ads
