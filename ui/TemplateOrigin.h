#pragma once

#include "engine/Component.h"

#include <string>

namespace ui {

// Records the registered template an object was built from, so that it can serve as the
// prototype of further copies (UITools::AddChild).
class TemplateOrigin : public engine::Component {
 public:
  std::string templateName;
};

}  // namespace ui
