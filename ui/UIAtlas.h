#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct AtlasSprite {
  std::string name;
  int width = 0;
  int height = 0;
};

// A named set of sprites. Atlases are content: registered once by name, process-wide, and
// shared by every sprite that shows them.
class UIAtlas {
 public:
  explicit UIAtlas(std::string name, std::vector<AtlasSprite> sprites = {});

  const std::string& name() const { return name_; }
  void AddSprite(AtlasSprite sprite);  // replaces a sprite of the same name
  bool HasSprite(std::string_view sprite) const { return GetSprite(sprite) != nullptr; }
  const AtlasSprite* GetSprite(std::string_view sprite) const;
  // Sprite names in name order; with a prefix, only the names that start with it.
  std::vector<std::string> GetListOfSprites(std::string_view prefix = {}) const;

  static std::shared_ptr<UIAtlas> Register(std::string name, std::vector<AtlasSprite> sprites);
  static std::shared_ptr<UIAtlas> Find(std::string_view name);
  static void ClearForTests();

 private:
  std::string name_;
  std::vector<AtlasSprite> sprites_;
};

}  // namespace ui
