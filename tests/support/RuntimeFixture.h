#pragma once
// A runtime with its own data and assets folders; tests write scene files into `assets`.
#include "support/TempDir.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace testing_support {

class RuntimeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        startRuntime();
    }
    void TearDown() override { rt.reset(); }

    // A new run (the last one ends first) on the fixture's folders, unless `o` names others; the
    // seed is fixed unless `o` sets one.
    void startRuntime(engine::RuntimeOptions o = {}) {
        rt.reset();
        if (o.dataDir.empty()) o.dataDir = data.str();
        if (o.assetsDir.empty()) o.assetsDir = assets.str();
        if (!o.seed) o.seed = 1234;
        rt = std::make_unique<engine::Runtime>(std::move(o));
    }
    void scene(const std::string& name, const std::string& json) const {
        assets.write("scenes/" + name + ".json", json);
    }
    void templ(const std::string& name, const std::string& json) const {
        assets.write("scenes/templates/" + name + ".json", json);
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            rt->tick(dt);
    }

    // Both folders are declared before rt, so they outlive the runtime when members are destroyed
    // in reverse order.
    TempDir data;
    TempDir assets;
    std::unique_ptr<engine::Runtime> rt;
};

} // namespace testing_support
