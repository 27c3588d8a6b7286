#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ui {

// A list of callbacks fired together (a button's clicks, a tween's end, a toggle's change).
// Callbacks may add or remove callbacks while it fires: the ones present when it started run.
template <class... Args>
class Delegate {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns an id for Remove.
  int Add(Callback callback) {
    if (!callback) return 0;
    const int id = ++nextId_;
    entries_.push_back({id, std::move(callback)});
    return id;
  }
  // Replaces every callback with this one.
  int Set(Callback callback) {
    entries_.clear();
    return Add(std::move(callback));
  }
  bool Remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot) e.callback(args...);
  }

 private:
  struct Entry {
    int id;
    Callback callback;
  };
  std::vector<Entry> entries_;
  int nextId_ = 0;
};

}  // namespace ui
