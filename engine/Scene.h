#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene as a value: a handle into the engine's scene list.
struct Scene {
  int handle = 0;  // 0: no scene
  std::string name;
  int buildIndex = -1;

  bool IsValid() const;
  bool isLoaded() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const;
  bool operator==(const Scene& other) const { return handle == other.handle; }
};

}  // namespace engine
