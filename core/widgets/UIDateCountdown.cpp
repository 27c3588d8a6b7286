/*
 * Runs a loop that rewrites a countdown label and the collected marks of reward cards.
 * StartCountdown stores the end date and text key, raises `update` and starts the loop; each turn
 * calls Refresh and then waits. Clearing `update` is what ends the loop, and reaching the date
 * does not.
 */
#include "core/widgets/UIDateCountdown.h"

#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/player/Reward.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/TimeSpan.h"
#include "ui/UILabel.h"

#include <string_view>
#include <utility>

namespace {

// The search resumes behind the inserted text, so that text is never scanned itself. In "Next
// reward in {0}" the placeholder is at 15; after inserting the 11 characters of "23h 59m 58s" the
// search goes on at 26.
std::string WithTimeLeft(std::string text, std::string_view left) {
  constexpr std::string_view placeholder = "{0}";
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + left.size()))
    text.replace(at, placeholder.size(), left);
  return text;
}

}  // namespace

void UIDateCountdown::StartCountdown(engine::DateTime end, std::string formatKey) {
  if (!lblTimer) lblTimer = GetComponent<ui::UILabel>();
  Helpers::DebugLogWarning("StartCountdown: date end: " + end.ToString());
  toAdd = std::move(formatKey);
  dateEnd = end;
  // This must be set before the loop starts, as the loop tests it first.
  update = true;
  // A second start (the calendar shown again) replaces the running loop rather than adding one.
  StopCoroutine(loop_);
  loop_ = StartCoroutine(Loop());
}

// The loop notices the flag after its current wait and ends without another Refresh.
void UIDateCountdown::StopCountdown() { update = false; }

void UIDateCountdown::OnDisable() { update = false; }

void UIDateCountdown::Refresh() {
  const engine::TimeSpan span = dateEnd - GameClock::Now();
  const engine::Culture& culture = engine::Culture::Current();
  Helpers::DebugLogWarning("Daily reward next remianing: " + span.ToString() + " HOURS: " +
                           culture.FormatInt(span.Hours()) + " tot hours: " + culture.FormatGeneral(span.TotalHours()));
  // Past the end the reward is due: the label rests at zero instead of counting into negatives.
  const engine::TimeSpan left = span < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : span;
  if (ui::UILabel* label = lblTimer.Get())
    label->SetText(WithTimeLeft(LocMan::Get(toAdd), Helpers::GetSpanToString(left)));
  if (engine::GameObject* cards = scroll.Get()) {
    // A card without a reward gets its mark hidden, like one not yet collected.
    for (UIStoreItem* card : cards->GetComponentsInChildren<UIStoreItem>(true))
      card->SetEquipped(card->Reward && card->Reward->IsCollected);
  }
}

engine::Routine UIDateCountdown::Loop() {
  while (update) {
    // Refreshing before the wait spares the first text a half-second delay.
    Refresh();
    co_await engine::WaitForSeconds(TURN_SECONDS);
  }
}
