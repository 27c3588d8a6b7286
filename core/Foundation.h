#pragma once

// Start-up of the foundation: names the physics layers and tags in the engine, reads the save key
// from the settings and registers the string table. The game calls it once, after the settings
// are loaded and before the first scene.
class Foundation {
 public:
  Foundation() = delete;
  static void Init();
};
