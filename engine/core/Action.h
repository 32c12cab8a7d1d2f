#pragma once
// A button's action: operations bound in scene data by name, plus listeners added in code.
//   "onClick": [{"target": "Menu", "component": "Menu", "method": "MissionSelect", "arg": 3}]
//   "onValueChanged": [{"target": "AudioController", "component": "AudioController", "method": "ChangeVol"}]
#include "engine/core/Callback.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ActionCall {
    ObjectRef target;
    std::string component;
    std::string method;
    ActionArg arg;
};

class ActionList {
  public:
    // Runs the scene-bound calls in order, then the code listeners. A missing target or operation is
    // written to the log and skipped. `value` is the control's own value (a slider's): a call bound
    // without an argument to an operation on a fraction receives it.
    void invoke() const { invoke(std::nullopt); }
    void invoke(std::optional<float> value) const;
    // A listener bound to a component ({this, fn}) is skipped once that component is destroyed.
    void addListener(Callback<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }

    std::vector<ActionCall> calls;

  private:
    std::vector<Callback<void()>> listeners_;
};

// What is wrong with a call bound to `target` (no such component, no such operation, the wrong kind
// of argument), or nothing.
std::optional<std::string> checkBinding(const GameObject& target, const ActionCall& call);

template <> struct FieldIO<ActionList> {
    static void read(const Json& j, ActionList& v, LoadContext& ctx);
    static Json write(const ActionList& v);
};

} // namespace engine
