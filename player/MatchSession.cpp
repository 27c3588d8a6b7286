/*
 * Keeps one match session pointer in a service of the running engine. Without an engine, Current
 * gives null and registering does nothing.
 */
#include "player/MatchSession.h"

#include "engine/Engine.h"

namespace {

struct Slot {
  MatchSession* session = nullptr;
};

Slot* CurrentSlot() { return engine::Engine::HasCurrent() ? &engine::Engine::Current().Service<Slot>() : nullptr; }

}  // namespace

MatchSession* MatchSession::Current() {
  Slot* slot = CurrentSlot();
  return slot ? slot->session : nullptr;
}

void MatchSession::Register(MatchSession& session) {
  if (Slot* slot = CurrentSlot()) slot->session = &session;
}

void MatchSession::Unregister(const MatchSession& session) {
  // Only the registered session clears the slot, so an older one leaving late does not remove its
  // successor.
  if (Slot* slot = CurrentSlot(); slot && slot->session == &session) slot->session = nullptr;
}
