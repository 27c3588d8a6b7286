#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Ref.h"

#include <atomic>
#include <string>
#include <typeinfo>
#include <vector>

namespace singleton_detail {
// The readable (demangled) name of a type, with its namespaces.
std::string TypeName(const std::type_info& type);
void ReportMany(const std::string& firstName);
void ReportNone(const std::string& typeName);
void ReportFound(const std::string& name);
}  // namespace singleton_detail

// Base of the scene managers: the one live instance of T is reached from anywhere through
// Instance(). A manager is placed in a scene by content; Instance() only finds it and never
// creates one, so callers that may run in a scene without T test for nullptr.
//
//   class GameManager : public Singleton<GameManager> { ... };
//
// A manager with its own OnDestroy calls Singleton<T>::OnDestroy() as well.
template <class T>
class Singleton : public engine::Component {
 public:
  // The cached instance while it lives; otherwise the first active T of the loaded scenes
  // (cached), or nullptr. Main thread only, like every engine call: a miss searches the scene
  // and even a hit reads whether the object still lives, both of which the main thread changes
  // without a lock. Debug builds abort when it is called from another thread.
  static T* Instance() {
    engine::MainThread::AssertMainThread("Singleton::Instance");
    State& s = Static();
    if (T* cached = s._instance.Get()) return cached;
    const std::vector<T*> found = engine::FindObjectsOfType<T>();
    s._instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      singleton_detail::ReportMany(found.front()->name());
    } else if (found.empty()) {
      singleton_detail::ReportNone(singleton_detail::TypeName(typeid(T)));
    } else {
      singleton_detail::ReportFound(found.front()->name());
    }
    return s._instance.Get();
  }

  static bool IsAppQuitting() { return Static().applicationIsQuitting.load(std::memory_order_acquire); }
  static void SetIsAppQuitting(bool quitting) {
    Static().applicationIsQuitting.store(quitting, std::memory_order_release);
  }

  void OnDestroy() override { SetIsAppQuitting(true); }

 protected:
  Singleton() = default;

 private:
  struct State {
    engine::Ref<T> _instance;
    std::atomic<bool> applicationIsQuitting{false};
  };
  static State& Static() {
    static State state;
    return state;
  }
};
