#pragma once

#include "engine/input/InputState.h"
#include "engine/input/TouchControls.h"
#include "engine/input/TouchControlsState.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The input of one engine (Engine::Service): the device state, the touch layer and the stick
// listeners. Made on first use; it then takes the frame edge as a pre-update hook.
class InputSystem {
 public:
  InputSystem();
  static InputSystem& Current();

  InputState input;
  TouchControlsState touch;

  void BeginFrame();
  int Subscribe(std::string stick, TouchControls::StickListener listener);
  void Unsubscribe(int id);
  // Logs once per engine and text.
  void WarnOnce(const std::string& text);

  // The process-wide axis definitions (the defaults and what content added).
  static void DefineAxis(InputAxis axis);
  static std::vector<InputAxis> Axes(int* version = nullptr);

 private:
  struct Subscription {
    int id;
    std::string stick;
    TouchControls::StickListener listener;
  };
  std::vector<Subscription> subscriptions_;
  int nextId_ = 1;
  int axesVersion_ = -1;
  std::set<std::string, std::less<>> warned_;
  std::vector<TouchControlsState::StickEvent> events_;
};

}  // namespace engine
