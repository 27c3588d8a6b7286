#pragma once

#include "engine/Routine.h"

#include <any>
#include <functional>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

using MessageArg = std::any;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// The names a component answers to: SendMessage / BroadcastMessage / SendMessageUpwards, Invoke,
// and StartCoroutine / StopCoroutine by name. C++ has no reflection, so each component class
// lists its names once:
//
//   const engine::MessageTable* Messages() const override {
//     static const auto table = engine::MessageTable::Of<AIZombie>({
//         {"Die", &AIZombie::Die},
//         {"ApplyDamage", &AIZombie::ApplyDamage},   // void ApplyDamage(float)
//         {"Reload", &AIZombie::Reload},             // engine::Routine Reload()
//     });
//     return &table;
//   }
//
// A method takes no argument or one argument; the argument travels as std::any and must hold
// exactly the parameter's decayed type (a mismatch is logged, the method is not called).
class MessageTable {
 public:
  struct Entry {
    std::string name;
    // Calls a plain method; returns false when the argument did not fit.
    std::function<bool(Component&, const MessageArg&)> call;
    // Set for methods that return a Routine: builds the routine for StartCoroutine.
    std::function<std::optional<Routine>(Component&, const MessageArg&)> makeRoutine;
  };

  template <class T>
  struct Binding {
    Entry entry;
    Binding(std::string name, void (T::*method)()) {
      entry.name = std::move(name);
      entry.call = [method](Component& c, const MessageArg&) {
        (static_cast<T&>(c).*method)();
        return true;
      };
    }
    template <class A>
    Binding(std::string name, void (T::*method)(A)) {
      using Arg = std::remove_cvref_t<A>;
      entry.name = std::move(name);
      entry.call = [method](Component& c, const MessageArg& arg) {
        const Arg* value = std::any_cast<Arg>(&arg);
        if (!value) return false;
        (static_cast<T&>(c).*method)(*value);
        return true;
      };
    }
    Binding(std::string name, Routine (T::*method)());
    template <class A>
    Binding(std::string name, Routine (T::*method)(A));
  };

  template <class T>
  static MessageTable Of(std::initializer_list<Binding<T>> bindings) {
    MessageTable table;
    for (const auto& b : bindings) table.entries_.push_back(b.entry);
    return table;
  }

  const Entry* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <class T>
MessageTable::Binding<T>::Binding(std::string name, Routine (T::*method)()) {
  entry.name = std::move(name);
  entry.makeRoutine = [method](Component& c, const MessageArg&) -> std::optional<Routine> {
    return (static_cast<T&>(c).*method)();
  };
}

template <class T>
template <class A>
MessageTable::Binding<T>::Binding(std::string name, Routine (T::*method)(A)) {
  using Arg = std::remove_cvref_t<A>;
  entry.name = std::move(name);
  entry.makeRoutine = [method](Component& c, const MessageArg& arg) -> std::optional<Routine> {
    const Arg* value = std::any_cast<Arg>(&arg);
    if (!value) return std::nullopt;
    return (static_cast<T&>(c).*method)(*value);
  };
}

}  // namespace engine
