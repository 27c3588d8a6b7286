/*
 * Maps layer numbers 0 to 31 to names and back in one table guarded by a mutex, and combines named
 * layers into a bit mask.
 */
#include "engine/LayerMask.h"

#include "engine/Log.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct LayerNames {
  std::mutex mutex;
  std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerNames& State() {
  static LayerNames names;
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them, layer 3 at the start.
  if (name.empty()) return -1;
  LayerNames& s = State();
  std::lock_guard lock(s.mutex);
  for (int i = 0; i < 32; ++i)
    if (s.layers[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  LayerNames& s = State();
  std::lock_guard lock(s.mutex);
  return s.layers[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) {
    Log::Warning("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  LayerNames& s = State();
  std::lock_guard lock(s.mutex);
  s.layers[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // "Water" and "UI" give 1 << 4 | 1 << 5, which is 48. Unknown names add no bit.
  int mask = 0;
  for (std::string_view name : names)
    if (const int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

}  // namespace engine
