#pragma once

// The game's content: scene builders, templates and data files.

// Registers every scene and text asset with the engine; once per process, before the first
// scene loads.
void RegisterContent();
// Connects the foundation's hooks to the game's subsystems for the running engine (each engine
// starts with none).
void InstallGameHooks();
