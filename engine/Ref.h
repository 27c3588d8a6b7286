#pragma once

#include "engine/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// A weak reference to a scene object: reads as empty once the object is destroyed, never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) { Reset(object); }  // NOLINT(google-explicit-constructor)
  Ref(T& object) { Reset(&object); }  // NOLINT(google-explicit-constructor)

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    Reset(other.Get());
  }

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset(T* object = nullptr) {
    ptr_ = object;
    life_ = object ? static_cast<const Object*>(object)->LifeToken() : nullptr;
  }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> life_;
};

// Ref<Derived> from a Ref<Base>, empty when the object is not a Derived.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
