#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Messages.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct Scene;

// An object of a scene: name, tag, layer, active flag, a Transform (always its first
// component) and an ordered list of components. The scene owns it; hold Ref<GameObject>.
class GameObject final : public Object {
 public:
  // Creates an active object at the root of the scene being built, or of the active scene.
  // Outside a build (see BuildScope) its components get Awake / OnEnable as they are added.
  static GameObject& Create(std::string name = "GameObject");
  static GameObject& Create(std::string name, Transform* parent);

  // First active object with this name, or with this path of names across loaded scenes:
  // "Panel/btnPlay" matches a btnPlay whose parent is Panel anywhere, "/Canvas/Panel/btnPlay"
  // only below the scene root Canvas.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag);  // a tag registered in Tags (engine/Layers.h); "Untagged" by default
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs OnDisable / OnEnable down the hierarchy; deactivation stops the routines of every
  // component below.
  void SetActive(bool active);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene scene() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    static_cast<Component&>(ref).cloner_ = &CloneAs<T>;
    Attach(std::move(component));
    return ref;
  }

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    return out;
  }
  // This object first, then its children depth-first in child order.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object, then its parents up to the root.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->activeInHierarchy())
        if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->activeInHierarchy())
        for (T* t : g->GetComponents<T>()) out.push_back(t);
    return out;
  }

  // Every component, the Transform first, in the order they were added.
  std::vector<Component*> Components() const;

  // Messages by name: every component of this object that answers the name, in component order.
  void SendMessage(std::string_view method, const MessageArg& arg = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  // This object, then each parent.
  void SendMessageUpwards(std::string_view method, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
  // This object and every active object below it.
  void BroadcastMessage(std::string_view method, const MessageArg& arg = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  friend class World;
  friend GameObject* InstantiateCopy(const GameObject&, Transform*, bool, const Vector3*, const Quaternion*);
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& original) {
    // Classes say that their settings copy as a whole (the standard trait cannot see a list of
    // owned pointers inside a member).
    if constexpr (requires { T::kCopiedByInstantiate; }) {
      return std::make_unique<T>(static_cast<const T&>(original));
    } else {
      return nullptr;
    }
  }
  GameObject& CloneTree(Transform* parent) const;
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);
  const GameObject* ParentObject() const;
  // Calls visit(object) for this object and every descendant (depth-first, child order) until
  // visit returns false; inactive objects are skipped unless includeInactive.
  template <class F>
  void VisitHierarchy(bool includeInactive, F&& visit) const {
    VisitHierarchyImpl(includeInactive, [&](const GameObject& g) { return visit(g); });
  }
  bool VisitHierarchyImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // kept up to date by every activation and reparenting
  bool dying_ = false;
  int sceneHandle_ = 0;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object or a single component at the end of this frame, or after a delay in
// scaled time. OnDisable / OnDestroy run then; Refs read as empty afterwards.
void Destroy(Object* object, float delaySeconds = 0.0f);
void Destroy(Object& object, float delaySeconds = 0.0f);
void DestroyImmediate(Object& object);
// Keeps a root object (and everything below it) across single scene loads; a child is refused
// with a warning.
void DontDestroyOnLoad(GameObject& object);

// Instantiates a registered template (see Resources). The copy is named after the template with
// "(Clone)" appended. Returns nullptr, with a warning, for an unknown template.
GameObject* Instantiate(std::string_view templateName);
GameObject* Instantiate(std::string_view templateName, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies a live object with its children and components (classes that declare
// `static constexpr bool kCopiedByInstantiate = true;`): names, tags, layers, active flags,
// local poses, each component's settings and enabled switch. The copy's references keep
// pointing at what the original's point at. A component whose class cannot be copied is left
// out with a warning. The root's name gets "(Clone)" appended.
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* InstantiateCopy(const GameObject& original, Transform* parent, bool worldPositionStays,
                            const Vector3* position, const Quaternion* rotation);

// Components of a type across every loaded scene (active objects and enabled components only,
// unless includeInactive), in hierarchy order of each scene.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}
std::vector<GameObject*> AllRootObjects();  // every loaded scene, scene order then root order

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* root : AllRootObjects())
    for (T* t : root->GetComponentsInChildren<T>(includeInactive)) {
      if constexpr (requires { t->isActiveAndEnabled(); }) {
        if (!includeInactive && !t->isActiveAndEnabled()) continue;
      }
      out.push_back(t);
    }
  return out;
}

// While one lives, new objects get no Awake / OnEnable as their components are added; when the
// outermost scope closes, every active new component gets Awake then OnEnable, in creation
// order. Scene builders and template instantiation run inside one.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine

#include "engine/ComponentInl.h"
