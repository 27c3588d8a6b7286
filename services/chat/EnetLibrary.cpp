/*
 * Counts live holders under one mutex: the first initialises ENet, the last shuts it down, and a
 * failed start is not counted.
 */
#include "services/chat/EnetLibrary.h"

#include <mutex>

#include <enet/enet.h>

namespace services::chat {
namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}
int holders = 0;

}  // namespace

EnetLibrary::EnetLibrary() {
  const std::lock_guard lock(Mutex());
  if (holders == 0 && enet_initialize() != 0) return;
  ++holders;
  ok_ = true;
}

EnetLibrary::~EnetLibrary() {
  if (!ok_) return;
  const std::lock_guard lock(Mutex());
  if (--holders == 0) enet_deinitialize();
}

}  // namespace services::chat
