/*
 * Delegates the lookup and registration of the current match to SessionSlot<MatchSession>, so
 * callers depend on the interface alone.
 */
#include "player/manager/MatchSession.h"

#include "player/manager/SessionSlot.h"

MatchSession* MatchSession::Current() { return SessionSlot<MatchSession>::Get(); }
void MatchSession::Register(MatchSession& session) { SessionSlot<MatchSession>::Set(session); }
void MatchSession::Unregister(const MatchSession& session) { SessionSlot<MatchSession>::Clear(session); }
