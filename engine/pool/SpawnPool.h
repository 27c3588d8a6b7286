#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/pool/PrefabPoolSettings.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// A named pool of template instances on a scene object. Spawning takes a despawned instance (or
// makes one), places it and activates it; despawning deactivates it and parks it under the pool.
// A template spawned without an entry gets one with the default settings. Instances destroyed by
// others simply leave the pool.
class SpawnPool final : public Component {
 public:
  explicit SpawnPool(std::string poolName = {});

  const std::string& poolName() const { return poolName_; }
  // Only before the pool wakes; an awake pool keeps the name it registered under.
  void SetPoolName(std::string name);

  // False (with a warning) for a template the pool already has or one that is not registered.
  bool AddPrefabPool(PrefabPoolSettings settings);
  bool HasPrefabPool(std::string_view templateName) const;

  // The instance, or nullptr with a warning (unknown template, or the limit reached without
  // reuse). Without a parent the instance sits under the pool's object.
  GameObject* Spawn(std::string_view templateName);
  GameObject* Spawn(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr);
  // Spawns and plays the instance's particle systems; the instance goes back to the pool by
  // itself once none of them plays any more.
  GameObject* SpawnParticle(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

  // False with a warning for an object that this pool does not own; the object is untouched.
  bool Despawn(GameObject& instance);
  // Later, in scaled time. Spawning or despawning the instance in the meantime cancels it.
  bool Despawn(GameObject& instance, float delaySeconds);
  void DespawnAll();
  bool IsSpawned(const GameObject& instance) const;

  int CountSpawned(std::string_view templateName) const;
  int CountDespawned(std::string_view templateName) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Instance {
    Ref<GameObject> object;
    int generation = 0;  // bumped on every spawn and despawn; stale delayed despawns see it
  };
  struct Entry {
    PrefabPoolSettings settings;
    std::deque<Instance> spawned;    // oldest spawn first
    std::deque<Instance> despawned;  // longest parked first
  };
  struct Pending {
    Ref<GameObject> object;
    int generation = 0;
    float due = 0.0f;   // delayed despawn: scaled time
    bool particle = false;  // despawn once its particle systems stop
  };

  Entry* FindEntry(std::string_view templateName);
  const Entry* FindEntry(std::string_view templateName) const;
  Entry* Owner(const GameObject& instance, bool* spawned, std::size_t* index);
  // The entry holding instance as spawned; otherwise nullptr after a warning, with *owned telling
  // whether the pool holds it at all (parked already) or not.
  Entry* SpawnedOwner(const GameObject& instance, std::size_t* index, bool* owned);
  void Preload(Entry& entry);
  GameObject* Make(Entry& entry);
  void Park(Entry& entry, std::size_t spawnedIndex);
  static void Prune(Entry& entry);
  void WarnForeign(const GameObject& instance) const;

  std::string poolName_;
  bool awake_ = false;
  bool registered_ = false;
  std::vector<Entry> entries_;
  std::vector<Pending> pending_;
};

}  // namespace engine
