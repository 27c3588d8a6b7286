/*
 * Counts holders under a mutex, so ENet's process-wide setup runs once for them all; if it fails,
 * it is tried again only after the last holder has gone.
 */
#include "services/rooms/EnetLibrary.h"

#include <enet/enet.h>

#include <mutex>

namespace services::rooms {
namespace {

std::mutex gMutex;
int gHolders = 0;
bool gInitialised = false;

}  // namespace

EnetLibrary::EnetLibrary() {
  const std::lock_guard lock(gMutex);
  if (gHolders == 0) gInitialised = enet_initialize() == 0;
  ++gHolders;
  ok_ = gInitialised;
}

EnetLibrary::~EnetLibrary() {
  const std::lock_guard lock(gMutex);
  if (--gHolders == 0 && gInitialised) {
    enet_deinitialize();
    gInitialised = false;
  }
}

}  // namespace services::rooms
