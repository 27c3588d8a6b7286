/*
 * Keeps sprite lists under unique names and a process-wide map from atlas name to shared atlas.
 * The mutex guards the map only, not the sprites inside an atlas.
 */
#include "ui/UIAtlas.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace ui {

namespace {
struct Registry {
  std::mutex mutex;
  // The transparent comparator lets Find look up a string_view without building a string.
  std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>> atlases;
};
// Built on first use, so registration works during static initialisation too.
Registry& Atlases() {
  static Registry registry;
  return registry;
}
}  // namespace

UIAtlas::UIAtlas(std::string name, std::vector<AtlasSprite> sprites) : name_(std::move(name)) {
  for (auto& s : sprites) AddSprite(std::move(s));
}

void UIAtlas::AddSprite(AtlasSprite sprite) {
  for (auto& s : sprites_)
    if (s.name == sprite.name) {
      s = std::move(sprite);
      return;
    }
  sprites_.push_back(std::move(sprite));
}

// Points into the vector, so a later AddSprite can invalidate it.
const AtlasSprite* UIAtlas::GetSprite(std::string_view sprite) const {
  for (const auto& s : sprites_)
    if (s.name == sprite) return &s;
  return nullptr;
}

std::vector<std::string> UIAtlas::GetListOfSprites(std::string_view prefix) const {
  std::vector<std::string> names;
  for (const auto& s : sprites_)
    if (std::string_view(s.name).starts_with(prefix)) names.push_back(s.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<UIAtlas> UIAtlas::Register(std::string name, std::vector<AtlasSprite> sprites) {
  auto atlas = std::make_shared<UIAtlas>(name, std::move(sprites));
  std::lock_guard lock(Atlases().mutex);
  // Registering a name again replaces the entry; holders of the earlier atlas keep it alive.
  Atlases().atlases[std::move(name)] = atlas;
  return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::Find(std::string_view name) {
  std::lock_guard lock(Atlases().mutex);
  const auto it = Atlases().atlases.find(name);
  return it == Atlases().atlases.end() ? nullptr : it->second;
}

void UIAtlas::ClearForTests() {
  std::lock_guard lock(Atlases().mutex);
  Atlases().atlases.clear();
}

}  // namespace ui
