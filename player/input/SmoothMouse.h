#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <deque>

// A self-contained mouse look that averages the mouse over the last frames; it acts only where
// a scene carries it.
class SmoothMouse : public engine::Component {
 public:
  enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivityX = 15.0f, sensitivityY = 15.0f;
  float minimumX = -360.0f, maximumX = 360.0f;
  float minimumY = -60.0f, maximumY = 60.0f;
  float rotationX = 0.0f, rotationY = 0.0f;
  std::deque<float> rotArrayX, rotArrayY;
  int frameCounter = 20;
  float rotAverageX = 0.0f, rotAverageY = 0.0f;
  engine::Quaternion originalRotation{1, 0, 0, 0};

  // The average of the last values after one more: the list keeps fewer than frameCounter.
  static float Push(std::deque<float>& values, float value, int frameCounter);

  void OnEnable() override;
  void Update() override;

 private:
  bool started_ = false;
};
