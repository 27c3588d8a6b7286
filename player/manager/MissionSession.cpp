/*
 * Delegates the lookup and registration of the current mission to SessionSlot<MissionSession>, so
 * callers depend on the interface alone.
 */
#include "player/manager/MissionSession.h"

#include "player/manager/SessionSlot.h"

MissionSession* MissionSession::Current() { return SessionSlot<MissionSession>::Get(); }
void MissionSession::Register(MissionSession& session) { SessionSlot<MissionSession>::Set(session); }
void MissionSession::Unregister(const MissionSession& session) { SessionSlot<MissionSession>::Clear(session); }
