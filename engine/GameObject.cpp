/*
 * Finds, copies and messages scene objects, while the current World does the storage, activation
 * and destruction. Lookups by name, path or tag walk down from the root objects through one
 * depth-first search. A message is resolved per component through its name table and either calls
 * a method or starts a routine. Both kinds of instantiation build the tree inside a BuildScope and
 * set name, parent and pose before it closes, so Awake and OnEnable see the finished object.
 */
#include "engine/GameObject.h"

#include "engine/LayerMask.h"
#include "engine/TagManager.h"
#include "engine/Log.h"
#include "engine/ObjectPath.h"
#include "engine/Resources.h"
#include "engine/RoutineScheduler.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// Calls visit for the object and every object below it, depth-first in child order; inactive
// objects (and what is below them) only when includeInactive. Stops when visit returns true.
template <class F>
GameObject* Search(GameObject& object, bool includeInactive, F&& visit) {
  if (!includeInactive && !object.activeInHierarchy()) return nullptr;
  if (visit(object)) return &object;
  for (Transform* child : object.transform().children())
    if (GameObject* found = Search(child->gameObject(), includeInactive, visit)) return found;
  return nullptr;
}

template <class F>
GameObject* SearchAll(bool includeInactive, F&& visit) {
  for (GameObject* root : AllRootObjects())
    if (GameObject* found = Search(*root, includeInactive, visit)) return found;
  return nullptr;
}

// parts name the object and its nearest ancestors, outermost first.
bool EndsWithPath(const GameObject& object, const std::vector<std::string_view>& parts, bool rooted) {
  // Walks from the last part upwards: for "Panel/btnPlay" the object itself must be btnPlay and
  // its parent Panel. A path longer than the chain of ancestors runs t to null and fails. For
  // "/Canvas/Panel/btnPlay", t ends at the parent of Canvas, which must be null.
  const Transform* t = &object.transform();
  for (std::size_t i = parts.size(); i-- > 0;) {
    if (!t || t->gameObject().name() != parts[i]) return false;
    t = t->parent();
  }
  return !rooted || t == nullptr;
}

// Returns whether a component answers the name, which is separate from whether the call succeeded.
// An inactive object counts as no receiver.
bool DeliverTo(GameObject& object, std::string_view method, const MessageArg& arg) {
  if (!object.activeInHierarchy()) return false;
  bool received = false;
  // Components() returns a separate list, so a handler may add components without upsetting this
  // loop; the added ones do not get this message.
  for (Component* c : object.Components()) {
    if (!c->LifeToken()->alive) continue;
    const MessageTable* table = c->Messages();
    const MessageTable::Entry* entry = table ? table->Find(method) : nullptr;
    if (!entry) continue;
    // Set before the argument is checked, so a bad argument gives only the warning below and not a
    // missing-receiver error as well.
    received = true;
    if (entry->call) {
      if (!entry->call(*c, arg))
        Log::Warning("SendMessage " + std::string(method) + ": the argument does not fit the method on '" +
                     object.name() + "'");
    } else if (entry->makeRoutine) {
      // Making the routine does not start it. The object's active state is read again before
      // Start, as an earlier handler may have deactivated it, and the routine is then dropped
      // without a log line.
      std::optional<Routine> routine = entry->makeRoutine(*c, arg);
      if (!routine)
        Log::Warning("SendMessage " + std::string(method) + ": the argument does not fit the routine on '" +
                     object.name() + "'");
      else if (object.activeInHierarchy())
        World::Current().routines().Start(*c, std::move(*routine), std::string(method));
    }
  }
  return received;
}

void ReportNoReceiver(const char* kind, std::string_view method, SendMessageOptions options) {
  if (options == SendMessageOptions::RequireReceiver)
    Log::Error(std::string(kind) + " " + std::string(method) + " has no receiver!");
}

GameObject* InstantiateTemplate(std::string_view templateName, Transform* parent, bool worldPositionStays,
                                const Vector3* position, const Quaternion* rotation) {
  AssertMainThreadInDebug("Instantiate");
  const Resources::TemplateBuilder* found = Resources::FindTemplate(templateName);
  if (!found) {
    Log::Warning("Instantiate: no template named '" + std::string(templateName) + "'");
    return nullptr;
  }
  const Resources::TemplateBuilder builder = *found;
  BuildScope scope;
  GameObject& root = GameObject::Create(std::string(templateName));
  // The builder may destroy what it is building; the Ref then reads as empty and root must not be
  // touched.
  Ref<GameObject> alive(root);
  builder(root);
  if (!alive) return nullptr;
  root.SetName(std::string(templateName) + "(Clone)");
  if (parent) root.transform().SetParent(parent, worldPositionStays);
  if (position && rotation) root.transform().SetPositionAndRotation(*position, *rotation);
  return &root;
}

}  // namespace

GameObject* FindObjectByNameOrPath(std::string_view nameOrPath, bool includeInactive) {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') == std::string_view::npos)
    return SearchAll(includeInactive, [&](const GameObject& g) { return g.name() == nameOrPath; });
  const bool rooted = nameOrPath.front() == '/';
  const std::vector<std::string_view> parts = ObjectPath::Split(rooted ? nameOrPath.substr(1) : nameOrPath);
  if (parts.empty()) return nullptr;
  return SearchAll(includeInactive, [&](const GameObject& g) {
    return g.name() == parts.back() && EndsWithPath(g, parts, rooted);
  });
}

// The Transform goes into components_ directly, not through Attach, so the world's OnAttached is
// not called for it here; its owner and awoken_ are therefore set by hand. A null scene gives
// handle 0.
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)) {
  sceneHandle_ = scene ? scene->handle : 0;
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = this;
  transform->awoken_ = true;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Later components may refer to earlier ones (the Transform first) while they go.
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name) { return World::Current().CreateObject(std::move(name)); }

GameObject& GameObject::Create(std::string name, Transform* parent) {
  GameObject& object = Create(std::move(name));
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return FindObjectByNameOrPath(nameOrPath, false); }

GameObject* GameObject::FindWithTag(std::string_view tag) {
  if (!TagManager::Exists(tag)) {
    Log::Warning("FindWithTag: tag '" + std::string(tag) + "' is not defined");
    return nullptr;
  }
  return SearchAll(false, [&](const GameObject& g) { return g.CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (!TagManager::Exists(tag)) {
    Log::Warning("FindGameObjectsWithTag: tag '" + std::string(tag) + "' is not defined");
    return out;
  }
  // The visitor returns false even on a match, so the search runs on and collects every active
  // one.
  SearchAll(false, [&](GameObject& g) {
    if (g.CompareTag(tag)) out.push_back(&g);
    return false;
  });
  return out;
}

void GameObject::SetTag(std::string_view tag) {
  AssertMainThreadInDebug("GameObject::SetTag");
  if (!TagManager::Exists(tag)) {
    Log::Warning("SetTag: tag '" + std::string(tag) + "' is not defined; '" + name_ + "' keeps '" + tag_ + "'");
    return;
  }
  tag_ = std::string(tag);
}

// The range matches the 32 bits of a mask, in which LayerMask::GetMask sets bit 1 << layer. A
// layer outside it leaves the old one in place.
void GameObject::SetLayer(int layer) {
  AssertMainThreadInDebug("GameObject::SetLayer");
  if (layer < 0 || layer > 31) {
    Log::Warning("SetLayer: layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const { return activeInHierarchy_; }

void GameObject::SetActive(bool active) { World::Current().SetActive(*this, active); }

Scene GameObject::scene() const {
  const World* world = World::CurrentOrNull();
  const SceneRecord* record = world ? world->FindScene(sceneHandle_) : nullptr;
  return record ? world->SceneValue(*record) : Scene{};
}

// The owner pointer must be set and the component stored before OnAttached, since outside a build
// the new component gets Awake and OnEnable as it is added. ref stays valid after the move because
// the component itself does not move on the heap.
void GameObject::Attach(std::unique_ptr<Component> component) {
  AssertMainThreadInDebug("GameObject::AddComponent");
  component->gameObject_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  World::Current().OnAttached(ref);
}

const GameObject* GameObject::ParentObject() const {
  const Transform* parent = transform_->parent();
  return parent ? &parent->gameObject() : nullptr;
}

// Here true means go on, the reverse of Search, where true stops. A skipped inactive object
// therefore returns true, so that its siblings are still visited, while a false from visit unwinds
// through every level.
bool GameObject::VisitHierarchyImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (const Transform* child : transform_->children())
    if (!child->gameObject().VisitHierarchyImpl(includeInactive, visit)) return false;
  return true;
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
  AssertMainThreadInDebug("SendMessage");
  if (!DeliverTo(*this, method, arg)) ReportNoReceiver("SendMessage", method, options);
}

void GameObject::SendMessageUpwards(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
  AssertMainThreadInDebug("SendMessageUpwards");
  // The chain is fixed before the first delivery, so a handler that reparents an object does not
  // change who is asked, and a destroyed object reads as empty and is passed over.
  std::vector<Ref<GameObject>> chain;
  for (GameObject* g = this; g; g = const_cast<GameObject*>(g->ParentObject())) chain.emplace_back(g);
  bool received = false;
  // DeliverTo stands left of ||, so it runs even after an earlier object has answered.
  for (const Ref<GameObject>& ref : chain)
    if (GameObject* g = ref.Get()) received = DeliverTo(*g, method, arg) || received;
  if (!received) ReportNoReceiver("SendMessageUpwards", method, options);
}

void GameObject::BroadcastMessage(std::string_view method, const MessageArg& arg, SendMessageOptions options) {
  AssertMainThreadInDebug("BroadcastMessage");
  // Targets are gathered first so that handlers cannot alter the hierarchy while it is being
  // walked. DeliverTo checks the active state again, so an object deactivated by an earlier
  // handler gets nothing.
  std::vector<Ref<GameObject>> targets;
  Search(*this, false, [&](GameObject& g) {
    targets.emplace_back(g);
    return false;
  });
  bool received = false;
  for (const Ref<GameObject>& ref : targets)
    if (GameObject* g = ref.Get()) received = DeliverTo(*g, method, arg) || received;
  if (!received) ReportNoReceiver("BroadcastMessage", method, options);
}

void Destroy(Object* object, float delaySeconds) {
  if (object) World::Current().Destroy(*object, delaySeconds);
}

void Destroy(Object& object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }

void DestroyImmediate(Object& object) { World::Current().DestroyImmediate(object); }

void DontDestroyOnLoad(GameObject& object) { World::Current().KeepAcrossLoads(object); }

GameObject* Instantiate(std::string_view templateName) {
  return InstantiateTemplate(templateName, nullptr, false, nullptr, nullptr);
}

GameObject* Instantiate(std::string_view templateName, Transform* parent, bool worldPositionStays) {
  return InstantiateTemplate(templateName, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return InstantiateTemplate(templateName, parent, true, &position, &rotation);
}

// Without a current world the list is empty, so searches find nothing instead of failing.
std::vector<GameObject*> AllRootObjects() {
  const World* world = World::CurrentOrNull();
  return world ? world->AllRoots() : std::vector<GameObject*>{};
}

BuildScope::BuildScope() { World::Current().BeginBuild(); }
BuildScope::~BuildScope() { World::Current().EndBuild(); }

}  // namespace engine

namespace engine {

// Copies this object and, by recursion, everything below it. The caller holds a BuildScope, so
// that Awake and OnEnable wait until the tree is complete. The local pose is written after
// parenting, which keeps its values equal to the original's.
GameObject& GameObject::CloneTree(Transform* parent) const {
  GameObject& copy = parent ? Create(name_, parent) : Create(name_);
  if (tag_ != copy.tag_) copy.SetTag(tag_);
  copy.layer_ = layer_;
  copy.transform().SetLocalPosition(transform_->localPosition());
  copy.transform().SetLocalRotation(transform_->localRotation());
  copy.transform().SetLocalScale(transform_->localScale());
  for (const auto& component : components_) {
    if (component.get() == transform_ || component->IsDestroyRequested()) continue;
    std::unique_ptr<Component> cloned = component->cloner_ ? component->cloner_(*component) : nullptr;
    if (!cloned) {
      Log::Warning("Instantiate: a component of '" + name_ + "' cannot be copied and is left out");
      continue;
    }
    // AddComponent normally sets this; it is bypassed here, and the copy needs it to be copied in
    // turn.
    cloned->cloner_ = component->cloner_;
    Component& attached = *cloned;
    copy.Attach(std::move(cloned));
    if (!component->enabled_) attached.SetEnabled(false);
  }
  for (const Transform* child : transform_->children()) child->gameObject().CloneTree(&copy.transform());
  // Done last, when children and components are in place, so the deactivation covers the whole
  // copied branch.
  if (!activeSelf_) copy.SetActive(false);
  return copy;
}

GameObject* InstantiateCopy(const GameObject& original, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation) {
  AssertMainThreadInDebug("Instantiate");
  if (original.IsDestroyRequested()) {
    Log::Warning("Instantiate: '" + original.name() + "' is being destroyed");
    return nullptr;
  }
  BuildScope scope;
  GameObject& root = original.CloneTree(nullptr);
  root.SetName(original.name() + "(Clone)");
  if (parent) {
    root.transform().SetParent(parent, worldPositionStays);
  } else if (!position) {
    // CloneTree copied the local pose, which means something else once the copy has no parent. An
    // original at local (1,0,0) under an unrotated, unscaled parent at (10,0,0) stands at
    // (11,0,0), and the copy is put there and not at (1,0,0).
    root.transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  }
  if (position && rotation) root.transform().SetPositionAndRotation(*position, *rotation);
  return &root;
}

GameObject* Instantiate(const GameObject& original) { return InstantiateCopy(original, nullptr, false, nullptr, nullptr); }

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  return InstantiateCopy(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return InstantiateCopy(original, parent, true, &position, &rotation);
}

}  // namespace engine
