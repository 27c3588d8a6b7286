/*
 * Keeps the registered front as a service of the running engine and falls back to one shared
 * do-nothing object, so Current() always has something to return.
 */
#include "backend/BackendFront.h"

#include "engine/Engine.h"

namespace {

struct Registered {
  std::shared_ptr<BackendFront> front;
};

}  // namespace

BackendFront& BackendFront::Current() {
  static BackendFront none;
  if (!engine::Engine::HasCurrent()) return none;
  BackendFront* front = engine::Engine::Current().Service<Registered>().front.get();
  return front ? *front : none;
}

void BackendFront::Register(std::shared_ptr<BackendFront> front) {
  engine::Engine::Current().Service<Registered>().front = std::move(front);
}
