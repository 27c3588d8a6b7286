/*
 * Imitates an ads service with one process-wide State guarded by one mutex. A placement goes
 * through Initialize, Load and Show in that order, and each step fails through the listener when
 * the one before it has not succeeded. The methods change the state under the lock and call the
 * listener after releasing it, on the caller's thread and before they return.
 */
#include "services/ads/AdsService.h"

#include <cstdlib>
#include <mutex>
#include <set>

namespace services::ads {

namespace {

struct State {
  bool supported = true;
  bool initSucceeds = true;
  bool initialized = false;
  std::optional<ShowOutcome> outcome;
  std::set<std::string> loaded;
  int shows = 0;
  std::string lastShown;
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

State& Current() {
  static State state;
  return state;
}

}  // namespace

std::optional<ShowOutcome> AdsService::ParseOutcome(std::string_view text) {
  if (text == "completed") return ShowOutcome::COMPLETED;
  if (text == "skipped") return ShowOutcome::SKIPPED;
  if (text == "failed") return ShowOutcome::FAILED;
  return std::nullopt;
}

bool AdsService::IsSupported() {
  std::lock_guard lock(Mutex());
  return Current().supported;
}

bool AdsService::IsInitialized() {
  std::lock_guard lock(Mutex());
  return Current().initialized;
}

void AdsService::Initialize(const std::string& gameId, bool, AdsListener* listener) {
  bool ok = false;
  {
    std::lock_guard lock(Mutex());
    State& state = Current();
    ok = state.supported && state.initSucceeds && !gameId.empty();
    // Success sticks: a later call that fails reports its failure but leaves the service
    // initialised.
    state.initialized = state.initialized || ok;
  }
  // The lock is released by now. The mutex is not recursive, so a listener that calls Load from
  // its callback would otherwise block on it.
  if (!listener) return;
  if (ok) listener->OnInitializationComplete();
  else listener->OnInitializationFailed(1, gameId.empty() ? "no game id" : "initialisation refused");
}

void AdsService::Load(const std::string& placement, AdsListener* listener) {
  bool ok = false;
  {
    std::lock_guard lock(Mutex());
    ok = Current().initialized && !placement.empty();
    // The set holds a placement once, so loading it twice still allows one show.
    if (ok) Current().loaded.insert(placement);
  }
  if (!listener) return;
  if (ok) listener->OnAdsAdLoaded(placement);
  else listener->OnAdsFailedToLoad(placement, 1, "not initialised");
}

bool AdsService::IsReady(const std::string& placement) {
  std::lock_guard lock(Mutex());
  return Current().loaded.count(placement) > 0;
}

void AdsService::Show(const std::string& placement, AdsListener* listener) {
  bool ready = false;
  // Read before the lock is taken, because Outcome locks the same mutex.
  ShowOutcome outcome = Outcome();
  {
    std::lock_guard lock(Mutex());
    State& state = Current();
    ready = state.initialized && state.loaded.count(placement) > 0;
    // The ad is used up and counted whatever the outcome, so a show set to FAILED also raises
    // ShowCount and needs a new Load.
    if (ready) {
      state.loaded.erase(placement);  // a shown ad is used up; the game loads the next one
      ++state.shows;
      state.lastShown = placement;
    }
  }
  if (!listener) return;
  if (!ready) {
    listener->OnAdsShowFailure(placement, 2, "not loaded");
    return;
  }
  if (outcome == ShowOutcome::FAILED) {
    listener->OnAdsShowFailure(placement, 3, "the ad could not be shown");
    return;
  }
  listener->OnAdsShowStart(placement);
  listener->OnAdsShowComplete(placement, outcome == ShowOutcome::COMPLETED ? ShowCompletionState::COMPLETED
                                                                           : ShowCompletionState::SKIPPED);
}

void AdsService::SetOutcome(std::optional<ShowOutcome> outcome) {
  std::lock_guard lock(Mutex());
  Current().outcome = outcome;
}

ShowOutcome AdsService::Outcome() {
  {
    std::lock_guard lock(Mutex());
    if (Current().outcome) return *Current().outcome;
  }
  // A set outcome wins over the environment. A text that ParseOutcome does not know, such as
  // "Completed" with a capital, falls through to the default.
  if (const char* text = std::getenv("ASHFANG_ADS_OUTCOME"))
    if (const auto parsed = ParseOutcome(text)) return *parsed;
  return ShowOutcome::COMPLETED;
}

void AdsService::SetSupported(bool supported) {
  std::lock_guard lock(Mutex());
  Current().supported = supported;
}

void AdsService::SetInitializationSucceeds(bool succeeds) {
  std::lock_guard lock(Mutex());
  Current().initSucceeds = succeeds;
}

int AdsService::ShowCount() {
  std::lock_guard lock(Mutex());
  return Current().shows;
}

std::string AdsService::LastShownPlacement() {
  std::lock_guard lock(Mutex());
  return Current().lastShown;
}

void AdsService::Reset() {
  std::lock_guard lock(Mutex());
  // This drops the set outcome too, so the environment variable decides again if it is present.
  Current() = State{};
}

}  // namespace services::ads
