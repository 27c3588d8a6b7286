#pragma once

#include "engine/Messages.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;   // engine/physics
struct Collision;  // engine/physics

// Base of every component. Callbacks run on the main thread in the order the engine's frame
// gives (design: Awake and OnEnable for every new active component before any Start; Start just
// before the first Update; Update in creation order; LateUpdate; end-of-frame destruction).
class Component : public Object {
 public:
  Component();
  ~Component() override;
  Component& operator=(const Component&) = delete;

  // Components of one size are stored side by side (see ComponentHeap), so the frame loop reads
  // memory in order. Over-aligned components use the ordinary heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void* pointer, std::size_t size, std::align_val_t alignment) noexcept;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;  // the object's name
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  // Behaviours can be switched off one by one; a disabled component gets no Update, LateUpdate
  // or FixedUpdate, and OnDisable / OnEnable run on the switch while its object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lookups on this component's object (see GameObject).
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;

  // Messages by name (the names come from Messages()).
  void SendMessage(std::string_view method, const MessageArg& arg = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
  void SendMessageUpwards(std::string_view method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
  void BroadcastMessage(std::string_view method, const MessageArg& arg = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

  // Delayed calls of this component's own named methods, in scaled time. They survive
  // deactivation and end with the component.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Routines run while the object is active (a disabled component keeps its routines).
  RoutineHandle StartCoroutine(Routine routine);
  RoutineHandle StartCoroutine(std::string_view method, const MessageArg& arg = {});
  void StopCoroutine(const RoutineHandle& handle);
  void StopCoroutine(std::string_view method);
  void StopAllCoroutines();

  // The names this component answers to; none by default.
  virtual const MessageTable* Messages() const { return nullptr; }

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions record that a class has no per-frame work, so the frame skips it.
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics events, delivered after each fixed step (engine/physics). The base versions record
  // that a class ignores that event, so that the physics skips objects where nothing listens.
  virtual void OnTriggerEnter(Collider& /*other*/) { ClearPhysicsHandler(PhysicsEvent::TriggerEnter); }
  virtual void OnTriggerStay(Collider& /*other*/) { ClearPhysicsHandler(PhysicsEvent::TriggerStay); }
  virtual void OnTriggerExit(Collider& /*other*/) { ClearPhysicsHandler(PhysicsEvent::TriggerExit); }
  virtual void OnCollisionEnter(const Collision& /*collision*/) { ClearPhysicsHandler(PhysicsEvent::CollisionEnter); }
  virtual void OnCollisionStay(const Collision& /*collision*/) { ClearPhysicsHandler(PhysicsEvent::CollisionStay); }
  virtual void OnCollisionExit(const Collision& /*collision*/) { ClearPhysicsHandler(PhysicsEvent::CollisionExit); }
  enum class PhysicsEvent : unsigned char {
    TriggerEnter = 1,
    TriggerStay = 2,
    TriggerExit = 4,
    CollisionEnter = 8,
    CollisionStay = 16,
    CollisionExit = 32
  };
  // Whether the class may have a handler of its own for the event; known once it was delivered.
  bool handlesPhysicsEvent(PhysicsEvent event) const {
    return (physicsHandlers_ & static_cast<unsigned char>(event)) != 0;
  }

  // Animation hooks (engine/anim). The base OnAnimatorMove records that the class leaves root
  // motion to the animator, which then skips it.
  virtual void OnAnimatorMove() { handlesAnimatorMove_ = false; }
  virtual void OnAnimatorIK(int /*layerIndex*/) {}
  // Whether the class has an OnAnimatorMove of its own; known once the animator has called it.
  bool handlesAnimatorMove() const { return handlesAnimatorMove_; }

 protected:
  // Copies the settings a subclass holds, for Instantiate of a live object; the copy starts
  // detached, unstarted and enabled (Instantiate then gives it the original's switch).
  Component(const Component& other);

 private:
  friend class GameObject;
  friend class Engine;
  friend class World;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  void ClearPhysicsHandler(PhysicsEvent event) {
    physicsHandlers_ = static_cast<unsigned char>(physicsHandlers_ & ~static_cast<unsigned char>(event));
  }
  Cloner cloner_ = nullptr;  // set by AddComponent; nullptr for classes that cannot be copied
  GameObject* gameObject_ = nullptr;
  // Hot flags first: the frame loop reads only runnable_ (started, and OnEnable ran).
  bool runnable_ = false;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool handlesAnimatorMove_ = true;
  unsigned char physicsHandlers_ = 0x3F;  // PhysicsEvent bits not yet seen to fall to the base
  bool pendingWake_ = false;  // added inside a BuildScope that has not closed yet
  unsigned char listed_ = 0;  // the frame's update lists it sits in (see World)
  std::uint64_t order_ = 0;   // place in creation order
  bool dying_ = false;        // its OnDisable / OnDestroy are running
};

}  // namespace engine

// GameObject.h completes the component templates below once both classes are known.
#include "engine/GameObject.h"
