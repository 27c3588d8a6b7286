#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
// Shared by an object and every Ref to it; cleared when the object is really destroyed.
struct LifeToken {
  std::atomic<bool> alive{true};  // read by worker-thread lookups (singletons) while the main thread destroys
};
}  // namespace detail

// Base of everything a scene owns (game objects and components). Not copyable: the scene owns
// each object once and everything else refers to it through Ref<T>.
class Object {
 public:
  Object();
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  std::uint64_t GetInstanceID() const { return instanceId_; }
  // True from the moment the destruction is due (at once for Destroy without a delay) until the
  // object is gone.
  bool IsDestroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<detail::LifeToken>& LifeToken() const { return life_; }

 protected:
  // A copy is a new object: its own identity and life, none of the original's destruction state.
  // Only the engine's Instantiate of a live object copies (see GameObject.h).
  Object(const Object& other);
  friend class Engine;
  friend class GameObject;
  friend class World;
  void MarkDestroyRequested() { destroyRequested_ = true; }

 private:
  std::shared_ptr<detail::LifeToken> life_;
  std::uint64_t instanceId_;
  bool destroyRequested_ = false;
};

}  // namespace engine
