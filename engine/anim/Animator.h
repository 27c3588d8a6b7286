#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/StringToHash.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Plays a controller on its object. It advances after every Update (in its LateUpdate, by the
// scaled frame time times speed), and in each advance: state hooks and animation events (methods
// by name on the object's components), then OnAnimatorMove, then OnAnimatorIK of the layers that
// ask for it. Re-enabling it after it was switched off starts the controller afresh.
//
// Root motion: deltaPosition / deltaRotation / rootRotation describe the last advance. With
// applyRootMotion the animator moves the object itself, unless an enabled component on the object
// has an OnAnimatorMove of its own: that component has taken charge of the root motion.
//
// IK is not solved: the setters only record what they were given, for the getters to read.
class Animator final : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  static constexpr int StringToHash(std::string_view name) { return engine::StringToHash(name); }

  // An unsound controller is refused with an error in the log and leaves the animator empty.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* runtimeAnimatorController() const;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }

  // Parameters, by id (StringToHash) or by name. An unknown parameter or one of another type is
  // reported once per animator and name, and changes nothing.
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value);
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const;
  void SetInteger(int id, int value);
  void SetInteger(std::string_view name, int value);
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const;
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value);
  // Moves the parameter toward value as a spring with this damping time, over deltaTime.
  void SetFloat(int id, float value, float dampTime, float deltaTime);
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const;
  void SetTrigger(int id);
  void SetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name);

  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when unknown
  float GetLayerWeight(int layerIndex) const;
  void SetLayerWeight(int layerIndex, float weight);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
  bool IsInTransition(int layerIndex) const;

  Vector3 deltaPosition() const { return frameDeltaPosition_; }
  Quaternion deltaRotation() const { return frameDeltaRotation_; }
  // The object's rotation with this advance's turn applied.
  Quaternion rootRotation() const { return frameRootRotation_; }
  Vector3 rootPosition() const { return frameRootPosition_; }

  // Recorded, not solved.
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                       float clampWeight = 0.5f);
  void SetLookAtPosition(const Vector3& position);
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  struct LookAtWeights {
    float weight = 0, body = 0, head = 1, eyes = 0, clamp = 0.5f;
  };
  LookAtWeights lookAtWeights() const { return lookAt_; }
  Vector3 lookAtPosition() const { return lookAtPosition_; }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return ik_[Index(goal)].position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].positionWeight; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return ik_[Index(goal)].rotation; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return ik_[Index(goal)].rotationWeight; }

  // Advances by deltaTime seconds of animator time (speed is not applied here). LateUpdate calls
  // it with the frame's scaled time times speed; tests may call it directly.
  void Advance(float deltaTime);
  // Back to the default states and parameter values.
  void Rebind();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  class Dispatch;
  friend class Dispatch;
  struct IKGoal {
    Vector3 position{0.0f, 0.0f, 0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };
  static int Index(AvatarIKGoal goal) { return static_cast<int>(goal); }
  int Param(int id, AnimatorControllerParameterType type, bool isTrigger) const;
  int ParamByName(std::string_view name, AnimatorControllerParameterType type, bool isTrigger) const;
  void ReportOnce(int id, std::string_view what, std::string_view name) const;
  void MakeBehaviours();
  // Calls OnAnimatorMove where a class has its own; true when one did.
  bool DispatchAnimatorMove(const std::vector<Component*>& components);

  std::shared_ptr<const AnimatorController> controller_;
  std::unique_ptr<AnimatorPlayback> playback_;
  // behaviours_[layer][state]: this animator's own instances.
  std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
  float speed_ = 1.0f;
  bool applyRootMotion_ = false;
  bool wasDisabled_ = false;
  bool advancing_ = false;
  bool hasPendingController_ = false;
  std::shared_ptr<const AnimatorController> pendingController_;
  Vector3 frameDeltaPosition_{0.0f, 0.0f, 0.0f};
  Quaternion frameDeltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Quaternion frameRootRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 frameRootPosition_{0.0f, 0.0f, 0.0f};
  LookAtWeights lookAt_;
  Vector3 lookAtPosition_{0.0f, 0.0f, 0.0f};
  std::array<IKGoal, 4> ik_{};
  mutable std::unordered_set<int> reported_;
};

}  // namespace engine
