/*
 * Runs the frame and the object lifecycle. Step advances time, runs due Starts, fixed steps,
 * updates, hooks and routines in a fixed order, then carries out the destruction and scene changes
 * requested along the way. A component passes from OnAttached through WakeIfActive and EnableNow
 * to the start queue, and joins the update lists only after Start. User callbacks may create,
 * destroy, reparent or load at almost any point, so loops here work on copies or swapped-out
 * queues and test each entry again before using it. Destroyed objects lose their life token at
 * once but keep their storage until FlushGraveyard, which lets raw pointers held further up the
 * call stack still be read.
 */
#include "engine/World.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace engine {

World* World::current_ = nullptr;

void AssertMainThreadInDebug(const char* what) {
#ifndef NDEBUG
  MainThread::AssertMainThread(what);
#else
  (void)what;
#endif
}

namespace {

bool Alive(const Object& object) { return object.LifeToken()->alive; }

// The item is most often the last one (just created, then parented), so the search runs backwards.
template <class T>
void EraseOne(std::vector<T*>& list, const T* item) {
  // The search yields a reverse iterator, whose base() lies one element further on, hence the
  // std::next. For b in [a, b, c], it is one step from rbegin and next(it).base() is begin + 1,
  // which is b again. A missing item leaves the list alone.
  const auto it = std::find(list.rbegin(), list.rend(), item);
  if (it != list.rend()) list.erase(std::next(it).base());
}

// Depth first, each parent ahead of its children; DestroyObjectNow relies on this order for its
// callbacks. The result is a snapshot of raw pointers, so callers test the entries again once
// callbacks have run.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

// Fixed steps are due when scaled time has reached them; the slack absorbs the rounding of
// float frame deltas summed over many frames.
constexpr double kFixedStepSlack = 1e-6;
// Destruction callbacks that keep destroying more are finished on the next frame.
constexpr int kMaxDestroyRounds = 64;
// Bounds the repeated sweeps in Shutdown and ClearScene, where a destruction callback that creates
// a new object each time would otherwise keep the loop going forever.
constexpr int kMaxClearPasses = 16;
// Bits of Component::listed_, one for each update list. A set bit means the component has an entry
// in that list, even one that is currently skipped, so Enlist never adds a second.
constexpr unsigned char kListedUpdate = 1;
constexpr unsigned char kListedLate = 2;
constexpr unsigned char kListedFixed = 4;

}  // namespace

World::World(const EngineOptions& options) : options_(options) {
  time_.startedAt = time_.lastFrameAt = std::chrono::steady_clock::now();
  // A workerThreads of zero or less still gives one worker.
  scheduler_ = std::make_unique<RoutineScheduler>(options.deterministic, std::max(1, options.workerThreads));
  // One unnamed scene exists from the start, so objects can be created before a scene is loaded.
  // Its handle is 1, since 0 is reserved for "no scene".
  auto first = std::make_unique<SceneRecord>();
  first->handle = nextSceneHandle_++;
  SetActiveHandle(first->handle);
  scenes_.push_back(std::move(first));
}

World::~World() { Shutdown(); }

World& World::Current() {
  if (!current_) {
    Log::Error("engine: no Engine exists; create one before touching engine objects");
    std::abort();
  }
  return *current_;
}

void World::Shutdown() {
  if (shutDown_) return;
  // Set before any callback runs, so a nested call and the later destructor both return at once.
  shutDown_ = true;
  inFrame_ = false;
  loading_ = true;  // scene calls made by the last callbacks are dropped
  pendingLoads_.clear();
  asyncLoads_.clear();
  delayedDestroys_.clear();
  destroyQueue_.clear();
  if (kept_) ClearScene(*kept_);
  for (auto& record : scenes_) ClearScene(*record);
  // Whatever destruction callbacks created on the way out goes too.
  for (int pass = 0; pass < kMaxClearPasses && !objects_.empty(); ++pass) {
    // Destroying a root takes entries out of objects_, so the roots are gathered first and
    // destroyed in a second loop.
    std::vector<GameObject*> roots;
    for (auto& [key, object] : objects_)
      if (!object->transform().parent() && !object->dying_) roots.push_back(object.get());
    for (GameObject* root : roots)
      if (Alive(*root) && !root->dying_) DestroyObjectNow(*root);
  }
  startQueue_.clear();
  pendingWake_.clear();
  FlushGraveyard();
  scheduler_.reset();
  // serviceOrder_ holds a second reference to each service, so clearing the map releases none of
  // them for good. The pop_back loop then drops them from last added to first, letting a service
  // still use those added before it.
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  hooks_.clear();
}

// ---------------------------------------------------------------------------------------------
// Frame

float World::RealDeltaSinceLastFrame() {
  // Measured from the start of the latest Step, or from construction before the first one. Step
  // resets lastFrameAt, so the delta has to be taken before Step is called.
  const auto now = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(now - time_.lastFrameAt).count();
}

void World::AdvanceTime(float unscaledDelta) {
  // NaN, infinite and negative deltas count as zero, so time never runs backwards.
  const float dt = std::isfinite(unscaledDelta) ? std::max(0.0f, unscaledDelta) : 0.0f;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtime += dt;
  // The cap applies after scaling and to scaled time only. With a scale of 1 and the default cap
  // of 1/3, a one-second hitch adds 1.0 to unscaledTime but about 0.333 to time, which also limits
  // how many fixed steps follow.
  const float scaled = std::min(dt * t.timeScale, t.maximumDeltaTime);
  t.deltaTime = scaled;
  t.time += scaled;
  // Moves a fifth of the way to the new delta each frame: from 0.020 with a new delta of 0.040 it
  // becomes 0.024. The first frame has nothing to smooth from and takes its delta as it is.
  t.smoothDeltaTime = t.frameCount == 1 ? scaled : t.smoothDeltaTime + (scaled - t.smoothDeltaTime) * 0.2f;
}

template <bool Component::*Wants, class Call>
void World::RunList(UpdateList& list, Call call) {
  list.running = true;
  list.moved = false;
  // The length is kept in a local and read again only when Enlist reports an insertion. Nothing
  // leaves the list during the loop, because removal waits for FlushGraveyard.
  std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* const c = list.items[i];
    if (!c->runnable_) continue;
    list.at = i;
    call(*c);
    // The call may have cleared the flag or even destroyed the component, whose storage is still
    // there to read. Marking the lists dirty lets the next flush drop the entry.
    if (!(c->*Wants)) listsDirty_ = true;
    if (list.moved) {
      // Components switched on during the call took their places in the list.
      list.moved = false;
      // Enlist has kept list.at on the entry just called, so continuing from it neither repeats
      // nor skips a component.
      i = list.at;
      count = list.items.size();
    }
  }
  list.running = false;
}

void World::Enlist(UpdateList& list, unsigned char bit, Component& c) {
  // A component switched off and on again before a flush still has its old entry. Setting
  // runnable_ is then enough to revive it in place.
  if (c.listed_ & bit) return;
  c.listed_ = static_cast<unsigned char>(c.listed_ | bit);
  std::vector<Component*>& items = list.items;
  auto it = items.end();
  // Mostly the newest component, which goes last.
  if (!items.empty() && items.back()->order_ > c.order_)
    it = std::upper_bound(items.begin(), items.end(), c.order_,
                          [](std::uint64_t order, const Component* other) { return order < other->order_; });
  const auto index = static_cast<std::size_t>(it - items.begin());
  items.insert(it, &c);
  if (!list.running) return;
  list.moved = true;
  // An insertion at or before the running entry shifts that entry up by one. With orders [1, 4, 6]
  // and 6 running at index 2, adding order 3 puts it at index 1 and at becomes 3, still on 6. The
  // new component was passed already and first runs in the next pass.
  if (index <= list.at) ++list.at;
}

void World::SetRunnable(Component& c, bool runnable) {
  c.runnable_ = runnable;
  if (!runnable) {
    // The entry stays in its list and RunList skips it; erasing here would shift the items under a
    // running loop.
    listsDirty_ = true;
    return;
  }
  if (c.gameObject_ && &c == c.gameObject_->transform_) return;  // nothing to call on it
  if (c.wantsFixedUpdate_) Enlist(fixedUpdateList_, kListedFixed, c);
  if (c.wantsUpdate_) Enlist(updateList_, kListedUpdate, c);
  if (c.wantsLateUpdate_) Enlist(lateUpdateList_, kListedLate, c);
}

void World::Step(float unscaledDelta) {
  AssertMainThreadInDebug("Engine::Step");
  // A nested Step would restart the update loops and flush storage that the outer frame still
  // points to.
  if (inFrame_) {
    Log::Warning("engine: Step called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  time_.lastFrameAt = std::chrono::steady_clock::now();
  MainThread::BeginFrame();
  AdvanceTime(unscaledDelta);
  if (options_.lockstep) Clock::AdvanceSimulation(time_.unscaledDeltaTime);

  // Starts run ahead of the fixed steps, so a component gets Start before its first FixedUpdate or
  // Update.
  RunStarts();

  // Runs zero or more times a frame, carrying the remainder over. With a step of 0.02 and frames
  // of 0.05, the first frame runs two steps (fixedTime 0.04) and the second runs three (0.06,
  // 0.08, 0.10).
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kFixedStepSlack) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    RunList<&Component::wantsFixedUpdate_>(fixedUpdateList_, [](Component& c) { c.FixedUpdate(); });
    RunHooks(HookKind::FixedStep);
    scheduler_->Run(RoutineScheduler::Phase::AfterFixedUpdate);
    time_.inFixedStep = false;
  }

  RunHooks(HookKind::PreUpdate);
  RunList<&Component::wantsUpdate_>(updateList_, [](Component& c) { c.Update(); });
  scheduler_->Run(RoutineScheduler::Phase::AfterUpdate);
  RunList<&Component::wantsLateUpdate_>(lateUpdateList_, [](Component& c) { c.LateUpdate(); });
  RunHooks(HookKind::LateFrame);
  scheduler_->DrainMainQueue();
  scheduler_->Run(RoutineScheduler::Phase::EndOfFrame);

  // Destruction comes before scene loads, so objects destroyed during the frame are gone before a
  // new scene is built. Both run with inFrame_ still set, which makes LoadScene calls from their
  // callbacks queue up.
  DestroyDue();
  RunPendingLoads();
  AdvanceAsyncLoads();
  inFrame_ = false;

  if (hooksDirty_) {
    std::erase_if(hooks_, [](const std::shared_ptr<HookEntry>& h) { return h->removed; });
    hooksDirty_ = false;
  }
  // Last on purpose: the frame's loops have finished, so freeing the storage leaves no pointer of
  // theirs dangling.
  FlushGraveyard();
}

void World::RunStarts() {
  std::vector<Ref<Component>> queue;
  // Swapping empties the member queue, so components enabled by a Start call are queued for the
  // next frame instead of growing the vector being walked.
  queue.swap(startQueue_);
  for (const Ref<Component>& ref : queue) {
    Component* const c = ref.Get();
    // A component disabled before its Start is dropped here and queued again by EnableNow when it
    // is next enabled. Toggling it twice can leave two entries; started_ filters out the second.
    if (!c || c->started_ || !c->enabledCalled_ || c->dying_ || c->pendingWake_) continue;
    // Set before the call, so a component that switches itself off and on inside Start goes
    // straight to the update lists instead of being queued for another Start.
    c->started_ = true;
    c->Start();
    if (Alive(*c) && c->enabledCalled_) SetRunnable(*c, true);
  }
}

void World::RunHooks(HookKind kind) {
  if (hooks_.empty()) return;
  // The copy keeps each entry alive and the iteration stable. A hook added meanwhile waits for the
  // next RunHooks of its kind, and one removed meanwhile is skipped through its removed flag.
  const std::vector<std::shared_ptr<HookEntry>> hooks = hooks_;
  for (const auto& entry : hooks)
    if (entry->kind == kind && !entry->removed) entry->hook();
}

int World::AddHook(HookKind kind, Engine::Hook hook) {
  auto entry = std::make_shared<HookEntry>();
  entry->id = nextHookId_++;
  entry->kind = kind;
  entry->hook = std::move(hook);
  hooks_.push_back(entry);
  return entry->id;
}

void World::RemoveHook(int id) {
  for (auto& entry : hooks_)
    if (entry->id == id) entry->removed = true;
  if (inFrame_)
    hooksDirty_ = true;
  else
    std::erase_if(hooks_, [](const std::shared_ptr<HookEntry>& h) { return h->removed; });
}

void* World::FindService(std::type_index type) const {
  const auto it = services_.find(type);
  return it == services_.end() ? nullptr : it->second.get();
}

void* World::AddService(std::type_index type, std::shared_ptr<void> service) {
  // The first service of a type wins: a later one is discarded and the caller gets the existing
  // pointer back.
  if (void* existing = FindService(type)) return existing;
  void* const raw = service.get();
  services_.emplace(type, service);
  serviceOrder_.push_back(std::move(service));
  return raw;
}

// ---------------------------------------------------------------------------------------------
// Objects and the lifecycle

GameObject& World::CreateObject(std::string name) {
  AssertMainThreadInDebug("GameObject::Create");
  // The innermost scene being built comes first, then the active scene. This puts objects made by
  // an additive scene's builder into that scene although another one is active.
  const int handle = !buildingScenes_.empty() ? buildingScenes_.back() : activeScene_;
  SceneRecord* record = FindScene(handle);
  if (!record) {
    if (scenes_.empty()) {
      auto fresh = std::make_unique<SceneRecord>();
      fresh->handle = nextSceneHandle_++;
      SetActiveHandle(fresh->handle);
      scenes_.push_back(std::move(fresh));
    }
    record = scenes_.front().get();
  }
  Scene scene = SceneValue(*record);
  std::unique_ptr<GameObject> object(new GameObject(std::move(name), &scene));
  GameObject& ref = *object;
  objects_.emplace(&ref, std::move(object));
  record->roots.push_back(&ref);
  return ref;
}

void World::OnAttached(Component& component) {
  if (!Alive(*component.gameObject_)) {
    // Added to an object that is already gone: it goes with the object's storage, unseen.
    component.dying_ = true;
    component.LifeToken()->alive = false;
    Log::Warning("AddComponent: '" + component.gameObject_->name() + "' has been destroyed");
    return;
  }
  // Orders only ever grow, and the update lists are sorted by them.
  component.order_ = nextOrder_++;
  // Inside a build the wake-up waits for EndBuild, so Awake sees the finished structure. On a
  // dying object the component is not queued at all and goes away with the object unawakened.
  if (buildDepth_ > 0 || component.gameObject_->dying_) {
    if (!component.gameObject_->dying_) {
      component.pendingWake_ = true;
      pendingWake_.emplace_back(&component);
    }
    return;
  }
  WakeIfActive(component);
}

void World::EndBuild() {
  if (buildDepth_ <= 0) {
    buildDepth_ = 0;
    return;
  }
  // Builds nest, and only the outermost one wakes what was collected.
  if (--buildDepth_ > 0) return;
  std::vector<Ref<Component>> pending;
  pending.swap(pendingWake_);
  for (const Ref<Component>& ref : pending) {
    Component* const c = ref.Get();
    if (!c) continue;
    // Cleared one at a time, just before the wake. If an earlier Awake activates an object,
    // RefreshActivity skips its components that are still pending, so they keep their turn in
    // attachment order.
    c->pendingWake_ = false;
    WakeIfActive(*c);
  }
}

void World::WakeIfActive(Component& c) {
  GameObject& object = *c.gameObject_;
  if (!object.activeInHierarchy_ || object.dying_ || c.dying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake is user code and may have destroyed the component or deactivated its object. A later
    // activation then continues from here, as awoken_ stays set and Awake runs only once.
    if (!Alive(c) || !object.activeInHierarchy_ || c.dying_) return;
  }
  // Awake may itself have toggled the component and so triggered OnEnable already; enabledCalled_
  // prevents a second call.
  if (c.enabled_ && !c.enabledCalled_) EnableNow(c);
}

void World::EnableNow(Component& c) {
  c.enabledCalled_ = true;
  c.OnEnable();
  if (!Alive(c)) return;
  // The first enable only queues for Start; RunStarts makes the component runnable afterwards.
  // OnEnable may have switched the component off again, which RunStarts checks for queued entries
  // and the last branch checks for started ones.
  if (!c.started_)
    startQueue_.emplace_back(&c);
  else if (c.enabledCalled_)
    SetRunnable(c, true);
}

void World::DisableNow(Component& c) {
  // Cleared before the callback, so disabling the component again from within OnDisable does
  // nothing.
  c.enabledCalled_ = false;
  SetRunnable(c, false);
  c.OnDisable();
}

void World::RefreshActivity(GameObject& object, bool parentActive) {
  const bool now = object.activeSelf_ && parentActive && !object.dying_;
  const bool was = object.activeInHierarchy_;
  // An unchanged object ends the walk, since its children's state depends on it. Setting
  // activeSelf_ under an inactive parent therefore has no effect until the parent is activated.
  if (was == now) return;
  object.activeInHierarchy_ = now;

  std::vector<Component*> components;
  components.reserve(object.components_.size());
  for (const auto& c : object.components_) components.push_back(c.get());
  for (Component* c : components) {
    if (!Alive(*c)) continue;
    if (now) {
      if (c->pendingWake_) continue;
      WakeIfActive(*c);
      // A callback has flipped the object back. The nested call has already dealt with the
      // components for the new state, so the rest of this pass is dropped.
      if (!object.activeInHierarchy_) break;
    } else {
      if (c->enabledCalled_) DisableNow(*c);
      // Deactivating the object stops the routines of its components, disabled ones included.
      // SetEnabled(false) makes no such call.
      scheduler_->StopAll(*c);
      if (object.activeInHierarchy_) break;
    }
  }

  // Callbacks may move or destroy children, so the walk uses a copy and checks that each child
  // still belongs here. It passes on the object's current state rather than the one computed at
  // the top, which may be out of date.
  const std::vector<Transform*> children = object.transform_->children_;
  for (Transform* child : children)
    if (Alive(*child) && child->parent_ == object.transform_)
      RefreshActivity(*child->gameObject_, object.activeInHierarchy_);
}

void World::SetActive(GameObject& object, bool active) {
  AssertMainThreadInDebug("GameObject::SetActive");
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  if (object.dying_) return;
  const Transform* parent = object.transform_->parent_;
  RefreshActivity(object, parent ? parent->gameObject_->activeInHierarchy_ : true);
}

void World::SetEnabled(Component& c, bool enabled) {
  AssertMainThreadInDebug("Component::SetEnabled");
  if (c.enabled_ == enabled) return;
  if (c.gameObject_ && &c == c.gameObject_->transform_) return;  // a Transform is always on
  c.enabled_ = enabled;
  // Before the wake-up only the flag is recorded; WakeIfActive reads it once the build ends. A
  // component on an inactive object is handled the same way when the object is activated.
  if (c.pendingWake_ || c.dying_ || !c.gameObject_) return;
  if (enabled) {
    if (c.awoken_ && c.gameObject_->activeInHierarchy_ && !c.enabledCalled_) EnableNow(c);
  } else if (c.enabledCalled_) {
    DisableNow(c);
  }
}

bool World::Reparent(Transform& child, Transform* parent) {
  AssertMainThreadInDebug("Transform::SetParent");
  if (child.parent_ == parent) return true;
  GameObject& object = *child.gameObject_;
  if (parent && parent->IsChildOf(child)) {
    Log::Warning("Transform::SetParent: '" + object.name() + "' cannot become a child of itself or of its own child");
    return false;
  }
  // A living object is listed in one place: its parent's children, or the roots of its scene when
  // it has no parent. The old entry has to go before the new one is added.
  if (child.parent_) {
    EraseOne(child.parent_->children_, &child);
  } else if (SceneRecord* record = FindScene(object.sceneHandle_)) {
    EraseOne(record->roots, &object);
  }
  child.parent_ = parent;
  child.Invalidate(Transform::kAllStale);
  if (parent) {
    parent->children_.push_back(&child);
    const int parentScene = parent->gameObject_->sceneHandle_;
    if (parentScene != object.sceneHandle_) SetSceneOfSubtree(object, parentScene);
  } else {
    SceneRecord* record = FindScene(object.sceneHandle_);
    // The object's scene may have been unloaded since; it then becomes a root of the active scene.
    if (!record) {
      record = FindScene(activeScene_);
      if (record) SetSceneOfSubtree(object, record->handle);
    }
    if (record) record->roots.push_back(&object);
  }
  // Comes last because it can run user callbacks, which should find the links, root lists and
  // scene handles already in agreement.
  RefreshActivity(object, parent ? parent->gameObject_->activeInHierarchy_ : true);
  return true;
}

void World::SetSceneOfSubtree(GameObject& object, int handle) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* g : subtree) g->sceneHandle_ = handle;
}

SceneRecord& World::EnsureKeptScene() {
  if (!kept_) {
    kept_ = std::make_unique<SceneRecord>();
    kept_->handle = nextSceneHandle_++;
    kept_->name = "DontDestroyOnLoad";
  }
  return *kept_;
}

// Moves a root into a scene record held outside scenes_, which DoLoad and DoUnload do not clear.
// The protection follows the scene handle: reparenting the object under one from an ordinary scene
// moves it back out through Reparent.
void World::KeepAcrossLoads(GameObject& object) {
  AssertMainThreadInDebug("DontDestroyOnLoad");
  if (object.transform_->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '" + object.name() + "' has a parent");
    return;
  }
  SceneRecord& kept = EnsureKeptScene();
  if (object.sceneHandle_ == kept.handle || object.dying_) return;
  if (SceneRecord* record = FindScene(object.sceneHandle_)) EraseOne(record->roots, &object);
  kept.roots.push_back(&object);
  SetSceneOfSubtree(object, kept.handle);
}

std::vector<GameObject*> World::AllRoots() const {
  std::vector<GameObject*> out;
  if (kept_) out.insert(out.end(), kept_->roots.begin(), kept_->roots.end());
  for (const auto& record : scenes_) out.insert(out.end(), record->roots.begin(), record->roots.end());
  return out;
}

SceneRecord* World::FindScene(int handle) {
  if (handle == 0) return nullptr;
  if (kept_ && kept_->handle == handle) return kept_.get();
  for (auto& record : scenes_)
    if (record->handle == handle) return record.get();
  return nullptr;
}

const SceneRecord* World::FindScene(int handle) const { return const_cast<World*>(this)->FindScene(handle); }

Scene World::SceneValue(const SceneRecord& record) const {
  Scene scene;
  scene.handle = record.handle;
  scene.name = record.name;
  scene.buildIndex = record.buildIndex;
  return scene;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object& object, float delaySeconds) {
  AssertMainThreadInDebug("Destroy");
  if (dynamic_cast<Transform*>(&object)) {
    Log::Warning("Destroy: a Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (!Alive(object)) return;
  if (delaySeconds > 0.0f) {
    // Due in scaled time, so a time scale of zero holds the countdown. Requested at time 10 with a
    // delay of 2, the object goes at the end of the first frame whose time reaches 12. It is not
    // marked as requested until then, so an earlier Destroy still works.
    delayedDestroys_.push_back({Ref<Object>(&object), time_.time + delaySeconds});
    return;
  }
  RequestDestroy(object);
}

void World::RequestDestroy(Object& object) {
  if (!Alive(object) || object.IsDestroyRequested()) return;
  object.MarkDestroyRequested();
  destroyQueue_.emplace_back(&object);
}

void World::DestroyImmediate(Object& object) {
  AssertMainThreadInDebug("DestroyImmediate");
  if (dynamic_cast<Transform*>(&object)) {
    Log::Warning("DestroyImmediate: a Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (!Alive(object)) return;
  object.MarkDestroyRequested();
  DestroyNow(object);
}

void World::DestroyNow(Object& object) {
  if (auto* g = dynamic_cast<GameObject*>(&object))
    DestroyObjectNow(*g);
  else if (auto* c = dynamic_cast<Component*>(&object))
    DestroyComponentNow(*c);
}

void World::DestroyDue() {
  if (!delayedDestroys_.empty()) {
    std::vector<Ref<Object>> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      if (!d.object) return true;
      if (d.dueAt > time_.time + kFixedStepSlack) return false;
      due.push_back(d.object);
      return true;
    });
    for (const Ref<Object>& ref : due)
      if (Object* o = ref.Get()) RequestDestroy(*o);
  }
  // Each round takes the whole queue, and requests made by its callbacks form the next round
  // within the same frame.
  for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (const Ref<Object>& ref : batch)
      if (Object* o = ref.Get()) DestroyNow(*o);
  }
}

void World::DestroyObjectNow(GameObject& root) {
  if (!Alive(root) || root.dying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // The whole subtree is marked before the first callback. This stops a callback from destroying
  // part of it a second time, reactivating it or waking components added to it.
  for (GameObject* g : subtree) g->dying_ = true;

  // OnDisable for what was active, parents first, then OnDestroy for what was ever awake.
  for (GameObject* g : subtree) {
    const bool wasActive = g->activeInHierarchy_;
    g->activeInHierarchy_ = false;
    if (!wasActive) continue;
    std::vector<Component*> components;
    for (const auto& c : g->components_) components.push_back(c.get());
    for (Component* c : components)
      if (Alive(*c) && c->enabledCalled_ && !c->dying_) DisableNow(*c);
  }
  for (GameObject* g : subtree) {
    std::vector<Component*> components;
    for (const auto& c : g->components_) components.push_back(c.get());
    for (Component* c : components) {
      // A component whose own destruction is already under way is left to DestroyComponentNow, so
      // OnDestroy is not called twice.
      if (!Alive(*c) || c->dying_) continue;
      c->dying_ = true;
      if (c->awoken_) c->OnDestroy();
    }
  }

  // Objects the callbacks placed under the dying ones go with them.
  std::vector<GameObject*> after;
  CollectSubtree(root, after);
  for (GameObject* g : after)
    if (!g->dying_ && Alive(*g)) DestroyObjectNow(*g);

  DetachFromHierarchy(root);
  subtree.clear();
  // Collected again because objects destroyed by the nested calls have detached themselves and
  // already sit in deadObjects_.
  CollectSubtree(root, subtree);
  for (GameObject* g : subtree) {
    for (const auto& c : g->components_) {
      scheduler_->Forget(*c);
      c->runnable_ = false;
      c->dying_ = true;
      c->LifeToken()->alive = false;
    }
    g->LifeToken()->alive = false;
    // Extracting the node hands over ownership without moving the object, so its address stays
    // valid until the flush.
    if (auto node = objects_.extract(g)) deadObjects_.push_back(std::move(node.mapped()));
  }
  listsDirty_ = true;
}

void World::DestroyComponentNow(Component& c) {
  if (!Alive(c) || c.dying_) return;
  c.dying_ = true;
  if (c.enabledCalled_) DisableNow(c);
  if (c.awoken_) c.OnDestroy();
  scheduler_->Forget(c);
  c.runnable_ = false;
  c.LifeToken()->alive = false;
  auto& components = c.gameObject_->components_;
  const auto it = std::find_if(components.begin(), components.end(),
                               [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != components.end()) {
    deadComponents_.push_back(std::move(*it));
    components.erase(it);
  }
  listsDirty_ = true;
}

void World::DetachFromHierarchy(GameObject& object) {
  Transform& t = *object.transform_;
  if (t.parent_) {
    EraseOne(t.parent_->children_, &t);
    t.parent_ = nullptr;
    t.Invalidate(Transform::kAllStale);
  } else if (SceneRecord* record = FindScene(object.sceneHandle_); record && !record->clearing) {
    EraseOne(record->roots, &object);
  }
}

void World::FlushGraveyard() {
  // The lists hold raw pointers, so dead entries have to leave before the storage is freed below.
  // Clearing the listed_ bit lets a component that is merely switched off be enlisted again later.
  if (listsDirty_) {
    const auto drop = [](UpdateList& list, unsigned char bit, bool Component::*wants) {
      std::erase_if(list.items, [bit, wants](Component* c) {
        if (c->runnable_ && c->LifeToken()->alive && c->*wants) return false;
        c->listed_ = static_cast<unsigned char>(c->listed_ & ~bit);
        return true;
      });
    };
    drop(updateList_, kListedUpdate, &Component::wantsUpdate_);
    drop(lateUpdateList_, kListedLate, &Component::wantsLateUpdate_);
    drop(fixedUpdateList_, kListedFixed, &Component::wantsFixedUpdate_);
    listsDirty_ = false;
  }
  // Destructors of user components may destroy more; those wait for the next flush.
  std::vector<std::unique_ptr<Component>> components;
  components.swap(deadComponents_);
  std::vector<std::unique_ptr<GameObject>> objects;
  objects.swap(deadObjects_);
  components.clear();
  objects.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::ClearScene(SceneRecord& record) {
  record.clearing = true;
  for (int pass = 0; pass < kMaxClearPasses && !record.roots.empty(); ++pass) {
    const std::vector<GameObject*> roots = record.roots;
    // A callback of an earlier root may have destroyed this one or moved it to another scene, for
    // example through DontDestroyOnLoad. The handle comparison spares the moved ones.
    for (GameObject* root : roots)
      if (Alive(*root) && !root->dying_ && root->sceneHandle_ == record.handle) DestroyObjectNow(*root);
    std::erase_if(record.roots, [&](const GameObject* g) { return g->dying_ || g->sceneHandle_ != record.handle; });
  }
  record.clearing = false;
}

void World::DoLoad(const std::string& name, LoadSceneMode mode) {
  int buildIndex = -1;
  const SceneManager::Builder* found = FindSceneBuilder(name, &buildIndex);
  if (!found) {
    Log::Error("SceneManager: scene '" + name + "' is not registered");
    return;
  }
  // A copy: the builder may register more scenes while it runs.
  const SceneManager::Builder builder = *found;
  // From here until the build has ended, LoadScene calls from destruction callbacks, the builder
  // or Awake are queued rather than nested.
  loading_ = true;
  std::vector<GameObject*> leftovers;
  if (mode == LoadSceneMode::Single) {
    for (auto& record : scenes_) ClearScene(*record);
    // Roots still present after the last clearing pass move to the new scene, because their old
    // records are about to be freed.
    for (auto& record : scenes_) leftovers.insert(leftovers.end(), record->roots.begin(), record->roots.end());
    scenes_.clear();
  }
  auto record = std::make_unique<SceneRecord>();
  record->handle = nextSceneHandle_++;
  record->name = name;
  record->buildIndex = buildIndex;
  SceneRecord& loaded = *record;
  scenes_.push_back(std::move(record));
  for (GameObject* g : leftovers) {
    loaded.roots.push_back(g);
    SetSceneOfSubtree(*g, loaded.handle);
  }
  // An additive load leaves the active scene as it is unless there is no valid one.
  if (mode == LoadSceneMode::Single || !FindScene(activeScene_)) SetActiveHandle(loaded.handle);
  if (mode == LoadSceneMode::Single) time_.levelLoadTime = time_.time;

  Scene scene = SceneValue(loaded);
  buildingScenes_.push_back(loaded.handle);
  BeginBuild();
  builder(scene);
  // Awake and OnEnable of the built components run here, while the handle is still on
  // buildingScenes_, so objects they create join this scene too.
  EndBuild();
  buildingScenes_.pop_back();
  loading_ = false;

  // Copied so that a callback can add or remove callbacks during the loop.
  const auto callbacks = sceneLoaded_;
  for (const auto& [id, callback] : callbacks) callback(scene, mode);
}

void World::DoUnload(SceneRecord& record) {
  if (scenes_.size() <= 1) {
    Log::Warning("SceneManager: '" + record.name + "' is the only loaded scene and stays loaded");
    return;
  }
  // Saved because the record itself is freed by the erase below.
  const int handle = record.handle;
  ClearScene(record);
  std::erase_if(scenes_, [&](const std::unique_ptr<SceneRecord>& r) { return r->handle == handle; });
  if (activeScene_ == handle) SetActiveHandle(scenes_.front()->handle);
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) {
  AssertMainThreadInDebug("SceneManager::LoadScene");
  if (!FindSceneBuilder(name, nullptr)) {
    Log::Error("SceneManager: scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return;
  }
  if (inFrame_ || loading_) {
    pendingLoads_.push_back({PendingLoad::Kind::Load, std::string(name), mode, nullptr});
    return;
  }
  DoLoad(std::string(name), mode);
  // Carries out loads requested while DoLoad was running, since no frame may be there to pick them
  // up.
  RunPendingLoads();
}

void World::RunPendingLoads() {
  for (int round = 0; round < kMaxDestroyRounds && !pendingLoads_.empty(); ++round) {
    std::vector<PendingLoad> batch;
    batch.swap(pendingLoads_);
    for (const PendingLoad& load : batch) DoLoad(load.name, load.mode);
  }
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  AssertMainThreadInDebug("SceneManager::LoadSceneAsync");
  if (!FindSceneBuilder(name, nullptr)) {
    Log::Error("SceneManager: scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  asyncLoads_.push_back({PendingLoad::Kind::Load, std::string(name), mode, operation});
  return operation;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name) {
  AssertMainThreadInDebug("SceneManager::UnloadSceneAsync");
  const bool loaded = std::any_of(scenes_.begin(), scenes_.end(),
                                  [&](const std::unique_ptr<SceneRecord>& r) { return r->name == name; });
  if (!loaded) {
    Log::Warning("SceneManager: scene '" + std::string(name) + "' is not loaded and cannot be unloaded");
    return nullptr;
  }
  if (scenes_.size() <= 1) {
    Log::Warning("SceneManager: '" + std::string(name) + "' is the only loaded scene and cannot be unloaded");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  asyncLoads_.push_back({PendingLoad::Kind::Unload, std::string(name), LoadSceneMode::Additive, operation});
  return operation;
}

void World::AdvanceAsyncLoads() {
  if (asyncLoads_.empty()) return;
  // At most one operation finishes per frame. A load requested during frame N is marked ready at
  // the end of N and switches in at the end of N + 1 at the earliest. While allowSceneActivation
  // is false, it also holds back everything queued behind it.
  PendingLoad& head = asyncLoads_.front();
  if (head.kind == PendingLoad::Kind::Load) {
    // The load is "ready" one frame, and switches in on a later one once allowed.
    if (head.operation->progress() < 0.9f) {
      head.operation->SetProgress(0.9f);
      return;
    }
    if (!head.operation->allowSceneActivation) return;
  }
  // Taken out of the queue first: a builder or callback may call LoadSceneAsync, and the growing
  // vector would invalidate head.
  PendingLoad load = std::move(head);
  asyncLoads_.erase(asyncLoads_.begin());
  if (load.kind == PendingLoad::Kind::Load) {
    DoLoad(load.name, load.mode);
    RunPendingLoads();
  } else {
    // Looked up again by name, as the scene may have gone since the request. The operation
    // completes even when nothing was unloaded.
    const auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                 [&](const std::unique_ptr<SceneRecord>& r) { return r->name == load.name; });
    if (it != scenes_.end()) DoUnload(**it);
  }
  load.operation->SetProgress(1.0f);
  load.operation->Complete();
}

bool World::SetActiveScene(int handle) {
  for (const auto& record : scenes_)
    if (record->handle == handle) {
      SetActiveHandle(handle);
      return true;
    }
  return false;
}

int World::AddSceneLoaded(std::function<void(const Scene&, LoadSceneMode)> callback) {
  const int id = nextCallbackId_++;
  sceneLoaded_.emplace_back(id, std::move(callback));
  return id;
}

void World::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& entry) { return entry.first == id; });
}

// ---------------------------------------------------------------------------------------------
// Application

void World::BroadcastToAwake(const std::function<void(Component&)>& call) {
  // Targets are collected before the first call, so callbacks can change the hierarchy freely.
  // Disabled components are included if they are awake and their object is active.
  std::vector<Ref<Component>> targets;
  for (GameObject* root : AllRoots()) {
    std::vector<GameObject*> subtree;
    CollectSubtree(*root, subtree);
    for (GameObject* g : subtree) {
      if (!g->activeInHierarchy_) continue;
      for (const auto& c : g->components_)
        if (c->awoken_ && !c->dying_ && c.get() != g->transform_) targets.emplace_back(c.get());
    }
  }
  for (const Ref<Component>& ref : targets)
    if (Component* c = ref.Get()) call(*c);
}

void World::Quit() {
  AssertMainThreadInDebug("Engine::Quit");
  if (quitRequested_) return;
  BroadcastToAwake([](Component& c) { c.OnApplicationQuit(); });
  quitRequested_ = true;
}

void World::SetPaused(bool paused) {
  AssertMainThreadInDebug("Engine::SetPaused");
  if (paused_ == paused) return;
  // Stored before the broadcast, so callbacks that set the same state again return early.
  paused_ = paused;
  BroadcastToAwake([paused](Component& c) { c.OnApplicationPause(paused); });
}

}  // namespace engine

namespace engine {

void World::SetActiveHandle(int handle) {
  activeScene_ = handle;
  const SceneRecord* record = FindScene(handle);
  // Only the copied name is shared between threads. Readers lock for that string and never touch
  // the scene records, which belong to the main thread. DoLoad adds its record to scenes_ before
  // calling this, because the name is looked up there.
  std::lock_guard lock(activeNameMutex_);
  activeSceneName_ = record ? record->name : std::string();
}

std::string World::activeSceneName() const {
  std::lock_guard lock(activeNameMutex_);
  return activeSceneName_;
}

// Stops at the first component that answers yes; an object without components gives false.
bool World::AnyHandles(const GameObject& object, Component::PhysicsEvent event) {
  for (const auto& c : object.components_)
    if (c && c->handlesPhysicsEvent(event)) return true;
  return false;
}

}  // namespace engine
