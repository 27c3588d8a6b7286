#pragma once

// A component that writes every callback it gets into a shared log as "<id>.<Callback>".

#include "engine/GameObject.h"

#include <string>
#include <vector>

namespace engine::testing {

using CallLog = std::vector<std::string>;

class Recorder : public Component {
 public:
  Recorder(CallLog& log, std::string id) : log_(&log), id_(std::move(id)) {}

  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Add(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Add("Quit"); }

  void Add(const std::string& what) { log_->push_back(id_ + "." + what); }
  const std::string& id() const { return id_; }

 private:
  CallLog* log_;
  std::string id_;
};

// The entries of log that mention any of the given callbacks, in order.
inline CallLog Only(const CallLog& log, const std::vector<std::string>& callbacks) {
  CallLog out;
  for (const std::string& entry : log)
    for (const std::string& callback : callbacks)
      if (entry.size() > callback.size() && entry.compare(entry.size() - callback.size(), callback.size(), callback) == 0 &&
          entry[entry.size() - callback.size() - 1] == '.')
        out.push_back(entry);
  return out;
}

}  // namespace engine::testing
