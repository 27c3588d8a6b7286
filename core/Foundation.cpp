/*
 * Runs the foundation's start-up steps one after another on the calling thread.
 */
#include "core/Foundation.h"

#include "core/Layers.h"
#include "core/text/LocMan.h"
#include "core/save/SaveManager.h"
#include "core/Tags.h"

void Foundation::Init() {
  Layers::Register();
  Tags::Register();
  SaveManager::LoadSettings();
  LocMan::RegisterResource();
}
