/*
 * Stores the social front in the running engine and falls back to a shared do-nothing object, so
 * Current() can return a reference.
 */
#include "backend/SocialFront.h"

#include "engine/Engine.h"

namespace {

struct RegisteredSocial {
  std::shared_ptr<SocialFront> front;
};

}  // namespace

SocialFront& SocialFront::Current() {
  static SocialFront none;
  if (!engine::Engine::HasCurrent()) return none;
  SocialFront* front = engine::Engine::Current().Service<RegisteredSocial>().front.get();
  return front ? *front : none;
}

// Needs a running engine, unlike Current().
void SocialFront::Register(std::shared_ptr<SocialFront> front) {
  engine::Engine::Current().Service<RegisteredSocial>().front = std::move(front);
}
