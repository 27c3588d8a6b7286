/*
 * Implements a component's services by forwarding them: object data and messages go to its
 * GameObject, while the enabled switch, delayed calls and routines go to the current World and its
 * scheduler. Invoke, InvokeRepeating and the named StartCoroutine first look the name up in the
 * component's message table, so a wrong name is logged at the call and nothing is scheduled.
 * Forwarding to the object needs an attached component, since gameObject_ is followed there
 * without a null test.
 */
#include "engine/Component.h"

#include "engine/ComponentHeap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RoutineScheduler.h"
#include "engine/World.h"

#include <string>

namespace engine {
namespace {

// Null stands for both cases: the class has no table, or the table lacks the name.
const MessageTable::Entry* FindEntry(const Component& component, std::string_view method) {
  const MessageTable* table = component.Messages();
  return table ? table->Find(method) : nullptr;
}

}  // namespace

Component::Component() = default;
// Passes on only the Object base; the other members take their defaults from the class, so the
// copy has no object and no cloner until they are set.
Component::Component(const Component& other) : Object(other) {}
Component::~Component() = default;

void* Component::operator new(std::size_t size) { return ComponentHeap::Allocate(size); }
// The size must equal the one allocated, because it picks the heap's size class; the virtual
// destructor makes delete through a base pointer pass the real type's size.
void Component::operator delete(void* pointer, std::size_t size) noexcept { ComponentHeap::Free(pointer, size); }
// Chosen for types aligned beyond operator new's default; the matching delete must bypass
// ComponentHeap as well.
void* Component::operator new(std::size_t size, std::align_val_t alignment) {
  return ::operator new(size, alignment);
}
void Component::operator delete(void* pointer, std::size_t size, std::align_val_t alignment) noexcept {
  ::operator delete(pointer, size, alignment);
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { World::Current().SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const {
  // The null test lets a detached component answer false.
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) const {
  gameObject_->SendMessage(method, arg, options);
}

void Component::SendMessageUpwards(std::string_view method, const MessageArg& arg,
                                   SendMessageOptions options) const {
  gameObject_->SendMessageUpwards(method, arg, options);
}

void Component::BroadcastMessage(std::string_view method, const MessageArg& arg,
                                 SendMessageOptions options) const {
  gameObject_->BroadcastMessage(method, arg, options);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  const MessageTable::Entry* entry = FindEntry(*this, method);
  // An entry may lack a plain call, so finding the name is not enough.
  if (!entry || !entry->call) {
    Log::Error("Invoke: '" + name() + "' has no method '" + std::string(method) + "' to call");
    return;
  }
  World::Current().routines().Invoke(*this, std::string(method), delaySeconds);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatRate) {
  // The negated test catches NaN as well as zero and negative rates.
  if (!(repeatRate > 0.0f)) {
    Log::Warning("InvokeRepeating: the repeat rate of '" + std::string(method) + "' must be above zero");
    return;
  }
  const MessageTable::Entry* entry = FindEntry(*this, method);
  if (!entry || !entry->call) {
    Log::Error("InvokeRepeating: '" + name() + "' has no method '" + std::string(method) + "' to call");
    return;
  }
  World::Current().routines().Invoke(*this, std::string(method), delaySeconds, repeatRate);
}

void Component::CancelInvoke() { World::Current().routines().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view method) { World::Current().routines().CancelInvoke(*this, method); }
bool Component::IsInvoking() const { return World::Current().routines().IsInvoking(*this); }
bool Component::IsInvoking(std::string_view method) const {
  return World::Current().routines().IsInvoking(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  AssertMainThreadInDebug("Component::StartCoroutine");
  if (!routine.valid()) {
    Log::Warning("StartCoroutine: '" + name() + "' was given no routine");
    return {};
  }
  // Only the object's state and dying_ count here, not enabled_, so a disabled component can still
  // start routines.
  if (!gameObject_->activeInHierarchy() || dying_) {
    Log::Warning("StartCoroutine: the routine couldn't be started because '" + name() + "' is inactive");
    return {};
  }
  return World::Current().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartCoroutine(std::string_view method, const MessageArg& arg) {
  AssertMainThreadInDebug("Component::StartCoroutine");
  const MessageTable::Entry* entry = FindEntry(*this, method);
  if (!entry || !entry->makeRoutine) {
    Log::Error("StartCoroutine: '" + name() + "' has no routine '" + std::string(method) + "'");
    return {};
  }
  // Tested before makeRoutine, so no routine is built for an inactive object.
  if (!gameObject_->activeInHierarchy() || dying_) {
    Log::Warning("StartCoroutine: routine '" + std::string(method) + "' couldn't be started because '" + name() +
                 "' is inactive");
    return {};
  }
  std::optional<Routine> routine = entry->makeRoutine(*this, arg);
  if (!routine) {
    Log::Warning("StartCoroutine: the argument does not fit routine '" + std::string(method) + "' of '" + name() + "'");
    return {};
  }
  // The name goes along so that the routine can be stopped by it; the overload above passes none.
  return World::Current().routines().Start(*this, std::move(*routine), std::string(method));
}

void Component::StopCoroutine(const RoutineHandle& handle) { World::Current().routines().Stop(handle); }
void Component::StopCoroutine(std::string_view method) { World::Current().routines().Stop(*this, method); }
void Component::StopAllCoroutines() { World::Current().routines().StopAll(*this); }

}  // namespace engine
