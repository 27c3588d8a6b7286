/*
 * Reuses objects instead of creating and destroying them. Each entry holds one template's settings
 * and two queues: Spawn moves an instance into spawned and Park moves it back to despawned,
 * switched off. Both raise the instance's generation. Delayed and particle despawns wait in
 * pending_ with the generation they were meant for, and Update carries them out or drops them if
 * the instance has moved on since.
 */
#include "engine/pool/SpawnPool.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/PoolManager.h"

#include <algorithm>

namespace engine {

SpawnPool::SpawnPool(std::string poolName) : poolName_(std::move(poolName)) {}

void SpawnPool::SetPoolName(std::string name) {
  // Unregister looks the pool up by its name, so a change after registration would leave the old
  // entry behind.
  if (awake_) {
    Log::Warning("SpawnPool '" + poolName_ + "': the name of an awake pool cannot change");
    return;
  }
  poolName_ = std::move(name);
}

void SpawnPool::Awake() {
  awake_ = true;
  // The name must be settled before Register, which uses it as the key.
  if (poolName_.empty()) poolName_ = gameObject().name();
  registered_ = PoolManager::Register(*this);
  // The size is read again on each pass, so entries added while objects are made are reached too.
  // Preload counts what exists, so a second run over an entry makes no extras.
  for (std::size_t i = 0; i < entries_.size(); ++i) Preload(entries_[i]);
}

void SpawnPool::OnDestroy() {
  if (registered_) PoolManager::Unregister(*this);
  registered_ = false;
}

SpawnPool::Entry* SpawnPool::FindEntry(std::string_view templateName) {
  for (Entry& e : entries_)
    if (e.settings.templateName == templateName) return &e;
  return nullptr;
}

const SpawnPool::Entry* SpawnPool::FindEntry(std::string_view templateName) const {
  for (const Entry& e : entries_)
    if (e.settings.templateName == templateName) return &e;
  return nullptr;
}

bool SpawnPool::AddPrefabPool(PrefabPoolSettings settings) {
  if (FindEntry(settings.templateName)) {
    Log::Warning("SpawnPool '" + poolName_ + "': already holds '" + settings.templateName + "'");
    return false;
  }
  if (!Resources::HasTemplate(settings.templateName)) {
    Log::Warning("SpawnPool '" + poolName_ + "': no template named '" + settings.templateName + "'");
    return false;
  }
  settings.limitAmount = std::max(settings.limitAmount, 0);
  settings.preloadAmount = std::max(settings.preloadAmount, 0);
  // A preload of 20 with a limit of 5 makes 5. Without limitInstances the limit is ignored.
  if (settings.limitInstances) settings.preloadAmount = std::min(settings.preloadAmount, settings.limitAmount);
  entries_.push_back({std::move(settings), {}, {}});
  if (awake_) Preload(entries_.back());
  return true;
}

bool SpawnPool::HasPrefabPool(std::string_view templateName) const { return FindEntry(templateName) != nullptr; }

// Instances destroyed by other code leave empty references behind. They must go before the queues
// are counted or an instance is dereferenced.
void SpawnPool::Prune(Entry& entry) {
  std::erase_if(entry.spawned, [](const Instance& i) { return !i.object; });
  std::erase_if(entry.despawned, [](const Instance& i) { return !i.object; });
}

GameObject* SpawnPool::Make(Entry& entry) {
  return Instantiate(entry.settings.templateName, Vec3::Zero, Identity(), &transform());
}

void SpawnPool::Preload(Entry& entry) {
  Prune(entry);
  // Spawned instances count as well, so this tops the entry up to preloadAmount instead of adding
  // that many.
  while (static_cast<int>(entry.spawned.size() + entry.despawned.size()) < entry.settings.preloadAmount) {
    GameObject* object = Make(entry);
    // Leaving here also prevents an endless loop, since a failed creation would never raise the
    // count.
    if (!object) return;
    object->SetActive(false);
    entry.despawned.push_back({Ref<GameObject>(object), 0});
  }
}

GameObject* SpawnPool::Spawn(std::string_view templateName) {
  return Spawn(templateName, Vec3::Zero, Identity(), nullptr);
}

// Takes a parked instance first, then checks the limit, and creates a new object only when neither
// applies. Returns nullptr for an unknown template, a reached limit without FIFO or a failed
// creation.
GameObject* SpawnPool::Spawn(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                             Transform* parent) {
  Entry* entry = FindEntry(templateName);
  if (!entry) {
    // A template not added before gets an entry on the fly with default settings: no preload and
    // no limit.
    PrefabPoolSettings defaults;
    defaults.templateName = std::string(templateName);
    if (!AddPrefabPool(std::move(defaults))) return nullptr;
    entry = &entries_.back();
  }
  Prune(*entry);
  Transform* home = parent ? parent : &transform();

  Instance instance;
  bool fresh = false;
  if (!entry->despawned.empty()) {
    // Park appends at the back, so the instance that has been parked longest is reused first.
    instance = entry->despawned.front();
    entry->despawned.pop_front();
  } else if (entry->settings.limitInstances &&
             static_cast<int>(entry->spawned.size()) >= entry->settings.limitAmount) {
    // A limit of 0 leaves nothing to recycle, so the spawn fails even with limitFIFO.
    if (!entry->settings.limitFIFO || entry->spawned.empty()) {
      Log::Warning("SpawnPool '" + poolName_ + "': the limit of " + std::to_string(entry->settings.limitAmount) + " '" +
                   entry->settings.templateName + "' is reached");
      return nullptr;
    }
    // The oldest goes through a despawn first, so its components see it leave and come back.
    instance = entry->spawned.front();
    // Recycled instances rejoin at the back: with a limit of 2 and A, B spawned, the third spawn
    // reuses A and the queue becomes B, A.
    entry->spawned.pop_front();
    instance.object->SetActive(false);
  } else {
    GameObject* made = Instantiate(entry->settings.templateName, position, rotation, home);
    if (!made) return nullptr;
    instance.object = Ref<GameObject>(made);
    fresh = true;
  }

  GameObject& object = *instance.object;
  if (!fresh) {  // a fresh instance is placed and awake already
    object.transform().SetParent(home, false);
    // The pose is set after the parent, so the new parent cannot shift it, and before activation,
    // so components wake at the right place.
    object.transform().SetPositionAndRotation(position, rotation);
    object.SetActive(true);
  }
  // Marks a new life of the instance. A preloaded one goes from 0 to 1 when spawned, 2 when parked
  // and 3 when spawned again, so a pending despawn made for 1 no longer matches.
  ++instance.generation;
  entry->spawned.push_back(instance);
  return &object;
}

GameObject* SpawnPool::SpawnParticle(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                                     Transform* parent) {
  GameObject* object = Spawn(templateName, position, rotation, parent);
  if (!object) return nullptr;
  const std::vector<ParticleSystem*> systems = object->GetComponentsInChildren<ParticleSystem>();
  if (systems.empty()) {
    Log::Warning("SpawnPool '" + poolName_ + "': '" + object->name() + "' has no particle system; it stays until despawned");
    return object;
  }
  for (ParticleSystem* ps : systems)
    if (!ps->isPlaying()) ps->Play(false);
  bool spawned = false;
  std::size_t index = 0;
  const Entry* entry = Owner(*object, &spawned, &index);
  // The due time is unused for particle entries; Update watches the systems instead.
  pending_.push_back({Ref<GameObject>(object), entry->spawned[index].generation, 0.0f, true});
  return object;
}

// Searches both queues of the entries in turn. The outputs are written only on a match, so they
// mean nothing when the result is nullptr.
SpawnPool::Entry* SpawnPool::Owner(const GameObject& instance, bool* spawned, std::size_t* index) {
  for (Entry& e : entries_) {
    for (std::size_t i = 0; i < e.spawned.size(); ++i)
      if (e.spawned[i].object.Get() == &instance) {
        *spawned = true;
        *index = i;
        return &e;
      }
    for (std::size_t i = 0; i < e.despawned.size(); ++i)
      if (e.despawned[i].object.Get() == &instance) {
        *spawned = false;
        *index = i;
        return &e;
      }
  }
  return nullptr;
}

void SpawnPool::WarnForeign(const GameObject& instance) const {
  Log::Warning("SpawnPool '" + poolName_ + "': '" + instance.name() +
               "' was not spawned by this pool; it is left as it is");
}

// The index must point to a live instance in spawned. The instance is copied first because erase
// would invalidate a reference to it.
void SpawnPool::Park(Entry& entry, std::size_t spawnedIndex) {
  Instance instance = entry.spawned[spawnedIndex];
  entry.spawned.erase(entry.spawned.begin() + static_cast<std::ptrdiff_t>(spawnedIndex));
  GameObject& object = *instance.object;
  object.SetActive(false);
  object.transform().SetParent(&transform(), true);
  ++instance.generation;
  entry.despawned.push_back(instance);
}

// Tells apart two failures that both return nullptr: a foreign object sets owned to false, one
// already despawned sets it to true. Both Despawn overloads return that flag, so despawning twice
// warns but still gives true.
SpawnPool::Entry* SpawnPool::SpawnedOwner(const GameObject& instance, std::size_t* index, bool* owned) {
  bool spawned = false;
  Entry* entry = Owner(instance, &spawned, index);
  *owned = entry != nullptr;
  if (!entry) {
    WarnForeign(instance);
    return nullptr;
  }
  if (!spawned) {
    Log::Warning("SpawnPool '" + poolName_ + "': '" + instance.name() + "' is already despawned");
    return nullptr;
  }
  return entry;
}

bool SpawnPool::Despawn(GameObject& instance) {
  std::size_t index = 0;
  bool owned = false;
  Entry* entry = SpawnedOwner(instance, &index, &owned);
  if (!entry) return owned;
  Park(*entry, index);
  return true;
}

bool SpawnPool::Despawn(GameObject& instance, float delaySeconds) {
  // Written as a negation so that NaN, like zero and negative delays, despawns at once.
  if (!(delaySeconds > 0.0f)) return Despawn(instance);
  std::size_t index = 0;
  bool owned = false;
  const Entry* entry = SpawnedOwner(instance, &index, &owned);
  if (!entry) return owned;
  // The generation ties the request to this life of the instance: if it is despawned earlier and
  // spawned again, the old timer does not cut the new life short.
  pending_.push_back({Ref<GameObject>(instance), entry->spawned[index].generation, Time::time() + delaySeconds, false});
  return true;
}

void SpawnPool::DespawnAll() {
  for (Entry& e : entries_) {
    // Park dereferences the object, so dead references must go first. Pending despawns may stay,
    // as the raised generations make Update discard them.
    Prune(e);
    while (!e.spawned.empty()) Park(e, 0);
  }
}

bool SpawnPool::IsSpawned(const GameObject& instance) const {
  for (const Entry& e : entries_)
    for (const Instance& i : e.spawned)
      if (i.object.Get() == &instance) return true;
  return false;
}

int SpawnPool::CountSpawned(std::string_view templateName) const {
  const Entry* e = FindEntry(templateName);
  if (!e) return 0;
  // A const method cannot prune, so references to destroyed objects are skipped while counting.
  return static_cast<int>(std::count_if(e->spawned.begin(), e->spawned.end(), [](const Instance& i) { return bool(i.object); }));
}

int SpawnPool::CountDespawned(std::string_view templateName) const {
  const Entry* e = FindEntry(templateName);
  if (!e) return 0;
  return static_cast<int>(
      std::count_if(e->despawned.begin(), e->despawned.end(), [](const Instance& i) { return bool(i.object); }));
}

// Works in two passes: erase_if collects what is due and the despawns follow. Despawn switches
// objects off, and component code that reacts may queue new despawns, which must not change
// pending_ while it is being filtered.
void SpawnPool::Update() {
  if (pending_.empty()) return;
  const float now = Time::time();
  std::vector<Ref<GameObject>> due;
  std::erase_if(pending_, [&](const Pending& p) {
    GameObject* object = p.object.Get();
    if (!object) return true;
    bool spawned = false;
    std::size_t index = 0;
    const Entry* entry = Owner(*object, &spawned, &index);
    // Dropped without a despawn: the instance is no longer ours, is already parked, or is in a
    // later life than the request.
    if (!entry || !spawned || entry->spawned[index].generation != p.generation) return true;
    bool ready = false;
    if (p.particle) {
      const std::vector<ParticleSystem*> systems = object->GetComponentsInChildren<ParticleSystem>(true);
      // none_of is true for an empty list, so an object that has lost its particle systems is
      // despawned too.
      ready = std::none_of(systems.begin(), systems.end(), [](const ParticleSystem* ps) { return !ps->isStopped(); });
    } else {
      ready = now >= p.due;
    }
    if (ready) due.push_back(p.object);
    return ready;
  });
  for (const Ref<GameObject>& object : due)
    if (object) Despawn(*object);
}

}  // namespace engine
