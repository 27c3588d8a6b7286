#pragma once

#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui::testing {

using CallLog = std::vector<std::string>;

// Records the touch messages it gets, under its tag.
class TouchRecorder : public engine::Component {
 public:
  TouchRecorder(CallLog& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void OnClick() { log_.push_back(tag_ + ".OnClick"); }
  void OnPress(bool pressed) { log_.push_back(tag_ + (pressed ? ".OnPress(true)" : ".OnPress(false)")); }
  const engine::MessageTable* Messages() const override {
    static const auto table = engine::MessageTable::Of<TouchRecorder>({
        {"OnClick", &TouchRecorder::OnClick},
        {"OnPress", &TouchRecorder::OnPress},
    });
    return &table;
  }

 private:
  CallLog& log_;
  std::string tag_;
};

// A headless engine with one UI root ("UI Root", 720 units high on a 1280 x 720 screen).
class UiTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;
  UiDriver ui{driver};
  engine::GameObject& root = engine::GameObject::Create("UI Root");

  UiTest() { root.AddComponent<UIRoot>(); }

  // A sprite button with a collider under `parent` (the root when none).
  engine::GameObject& MakeButton(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& b = engine::GameObject::Create(name, &(parent ? *parent : root).transform());
    b.AddComponent<UISprite>().SetDimensions(100, 40);
    b.AddComponent<UIBoxCollider>().size = {100, 40, 0};
    b.AddComponent<UIButton>();
    return b;
  }
};

}  // namespace ui::testing
