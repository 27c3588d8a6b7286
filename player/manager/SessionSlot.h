#pragma once

#include "engine/Engine.h"

// The one registered implementation of an interface for the running engine (each engine starts
// with none), for the interfaces that higher folders implement for the player.
template <class T>
class SessionSlot {
 public:
  static T* Get() {
    Holder* holder = Current();
    return holder ? holder->value : nullptr;
  }
  static void Set(T& value) {
    if (Holder* holder = Current()) holder->value = &value;
  }
  static void Clear(const T& value) {
    if (Holder* holder = Current(); holder && holder->value == &value) holder->value = nullptr;
  }

 private:
  struct Holder {
    T* value = nullptr;
  };
  static Holder* Current() { return engine::Engine::HasCurrent() ? &engine::Engine::Current().Service<Holder>() : nullptr; }
};
