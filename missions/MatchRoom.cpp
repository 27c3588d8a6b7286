/*
 * Forwards the current room's lookup, registration and removal to the SessionSlot for MatchRoom.
 */
#include "missions/MatchRoom.h"

#include "player/manager/SessionSlot.h"

MatchRoom* MatchRoom::Current() { return SessionSlot<MatchRoom>::Get(); }
void MatchRoom::Register(MatchRoom& room) { SessionSlot<MatchRoom>::Set(room); }
void MatchRoom::Unregister(const MatchRoom& room) { SessionSlot<MatchRoom>::Clear(room); }
