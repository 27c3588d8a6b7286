/*
 * Forwards the three static calls to SessionSlot<ZombieNetwork>, so users of the interface need
 * not include the slot's header.
 */
#include "missions/zombies/ZombieNetwork.h"

#include "player/manager/SessionSlot.h"

ZombieNetwork* ZombieNetwork::Current() { return SessionSlot<ZombieNetwork>::Get(); }
void ZombieNetwork::Register(ZombieNetwork& network) { SessionSlot<ZombieNetwork>::Set(network); }
void ZombieNetwork::Unregister(const ZombieNetwork& network) { SessionSlot<ZombieNetwork>::Clear(network); }
