/*
 * Gives access to the running mission's session through a non-owning pointer held by the current
 * engine; a later Register replaces the earlier one.
 */
#include "player/MissionSession.h"

#include "engine/Engine.h"

namespace {

// Being in an unnamed namespace, this type is distinct from the Slot in MatchSession.cpp, so each
// has its own service type.
struct Slot {
  MissionSession* session = nullptr;
};

Slot* CurrentSlot() { return engine::Engine::HasCurrent() ? &engine::Engine::Current().Service<Slot>() : nullptr; }

}  // namespace

MissionSession* MissionSession::Current() {
  Slot* slot = CurrentSlot();
  return slot ? slot->session : nullptr;
}

void MissionSession::Register(MissionSession& session) {
  if (Slot* slot = CurrentSlot()) slot->session = &session;
}

void MissionSession::Unregister(const MissionSession& session) {
  if (Slot* slot = CurrentSlot(); slot && slot->session == &session) slot->session = nullptr;
}
