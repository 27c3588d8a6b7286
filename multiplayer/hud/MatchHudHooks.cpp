/*
 * Holds one shared set of HUD callbacks and forwards popup and spectate requests to whichever are
 * filled, so callers need no reference to the HUD itself.
 */
#include "multiplayer/hud/MatchHudHooks.h"

#include "engine/GlobalState.h"

namespace {
// The registered callback swaps in an empty set, after which both senders do nothing until the
// callbacks are filled again.
const bool registered = engine::GlobalState::Register("MatchHudHooks", [] { MatchHudHooks::Get() = {}; });
}

MatchHudHooks& MatchHudHooks::Get() {
  static MatchHudHooks hooks;
  return hooks;
}

void MatchHudHooks::SetPopupLabel(const std::string& text, float seconds) {
  if (Get().setPopupLabel) Get().setPopupLabel(text, seconds);
}

void MatchHudHooks::SetSpectateHUD(bool spectating) {
  if (Get().setSpectateHUD) Get().setSpectateHUD(spectating);
}
