#pragma once
// Faults at the n-th write point of the preference store (each set, and each commit of a step):
// refused as a full disk refuses it, or the process killed there.
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

enum class AtWrite { Count, Refuse, Kill };

// The write points passed so far, by key (or "commit").
using WritePoints = std::shared_ptr<std::vector<std::string>>;

// Records every write point (only those of `keys` and commits, when keys are given); the n-th
// recorded (counted from 1) is refused or ends the process.
inline engine::Prefs::WriteFault faultAtWrite(int n, AtWrite what, WritePoints seen,
                                              std::vector<std::string> keys = {}) {
    return [n, what, seen, keys](std::string_view point) -> std::string {
        if (!keys.empty() && point != "commit" && std::find(keys.begin(), keys.end(), point) == keys.end())
            return {};
        seen->emplace_back(point);
        if (static_cast<int>(seen->size()) != n) return {};
        if (what == AtWrite::Kill) ::raise(SIGKILL);
        if (what == AtWrite::Refuse) return "disk full";
        return {};
    };
}

} // namespace testing_support
