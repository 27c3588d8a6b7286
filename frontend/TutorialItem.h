#pragma once

#include "frontend/TutorialTypes.h"
#include "frontend/WidgetDepth.h"

#include <memory>
#include <string>

namespace Tazmir::Tutorial {

// One step of the guided tutorial.
struct TutorialItem {
  TutorialID ID = TutorialID::FINISH_TUTORIAL;
  TutorialBackgroundMode BackgroundMode = TutorialBackgroundMode::HIDDEN;
  TutorialMessageLocation MessageLocation = TutorialMessageLocation::TOP;
  std::string GUIItemName;
  // The step's highlight, made when the step is presented.
  std::shared_ptr<WidgetDepth> Widget;
  std::string OverrideWigetParentName;
  RequiredAction ActionToComplete = RequiredAction::NOTHING;
  std::string Message;
  bool IsCompleted = false;
  bool ShowArrow = false;
};

}  // namespace Tazmir::Tutorial
