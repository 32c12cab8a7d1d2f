#pragma once
// A runtime for one test on a data folder of its own, with the log kept off the terminal: the set-up
// of a test that plays the game's own scenes and templates (the built data). It is the runtime
// itself, so `rt.tick(...)` and `rt.sceneManager()` read as on engine::Runtime; options given are
// kept, and an empty data folder is the test's own.
#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <utility>

namespace testing_support {

namespace detail {
// A base, so the folder exists before the runtime that saves into it and outlives it.
struct OwnDataFolder {
    TempDir data;
};
} // namespace detail

class TestRuntime : private detail::OwnDataFolder, public engine::Runtime {
  public:
    explicit TestRuntime(engine::RuntimeOptions options = {})
        : engine::Runtime(prepared(std::move(options), data)) {}

    const TempDir& dataFolder() const { return data; }

  private:
    static engine::RuntimeOptions prepared(engine::RuntimeOptions o, const TempDir& folder) {
        engine::Log::setEcho(false);
        if (o.dataDir.empty()) o.dataDir = folder.str();
        return o;
    }
};

} // namespace testing_support
