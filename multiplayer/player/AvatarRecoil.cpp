/*
 * Counts the shots and keeps the magnitude of the latest one.
 */
#include "multiplayer/player/AvatarRecoil.h"

void AvatarRecoil::Fire(float magnitude) {
  ++kicks_;
  lastMagnitude_ = magnitude;
}
