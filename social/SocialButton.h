#pragma once

#include "engine/Component.h"

#include <string>

// A button inside a list row or panel: its click is sent by name up to the row or panel that
// answers `method`. Rows are copies of a template, and a name survives the copy where a bound
// target would still point at the template.
class SocialButton : public engine::Component {
 public:
  std::string method;

  void OnClick();
  const engine::MessageTable* Messages() const override;
};
