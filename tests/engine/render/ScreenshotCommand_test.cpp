// The driver's screenshot command: the next frame of a driven game with a window, as a PNG file.
#include "engine/render/XvfbServer.h"

#include "engine/automation/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/image/Texture.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace engine;
using nlohmann::json;

TEST(ScreenshotCommand, WritesTheNextFrameOfADrivenWindow) {
    if (!testing_support::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
    // Declared before the runtime, so it is destroyed after it: the window closes while its
    // display still exists.
    testing_support::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.start(1280, 1280));
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const auto file =
        std::filesystem::temp_directory_path() / ("gsa-shot-" + std::to_string(getpid()) + ".png");
    Log::setEcho(false);
    RuntimeOptions o;
    o.headless = false;
    o.assetsDir = GSA_ASSETS_ROOT;
    Runtime rt(o);
    Driver driver(rt);
    ASSERT_TRUE(driver.handle({{"cmd", "load"}, {"scene", "RenderSample"}})["ok"]);
    // Read after the scene is loaded, so that only frames run by the screenshot command count
    // below.
    const long long before = rt.timeState().frame;
    const json answer = driver.handle({{"cmd", "screenshot"}, {"file", file.string()}});
    ASSERT_TRUE(answer["ok"]) << answer.dump();
    // The test never ticks the runtime itself, so the step of one shows that the command ran the
    // frame it captured.
    EXPECT_EQ(rt.timeState().frame, before + 1);

    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The starting size of 2 x 2 differs from the expected 1280 x 720, so the size checks prove
    // that the file was decoded.
    auto shot = Texture::create(2, 2);
    ASSERT_TRUE(shot->loadImage(bytes));
    EXPECT_EQ(shot->width(), 1280);
    EXPECT_EQ(shot->height(), 720);
    std::filesystem::remove(file);

    // A file that cannot be written is an error, not a silent success.
    const json bad = driver.handle({{"cmd", "screenshot"}, {"file", "/nonexistent-folder/shot.png"}});
    EXPECT_FALSE(bad["ok"]);
}

TEST(ScreenshotCommand, NeedsAWindow) {
    Log::setEcho(false);
    RuntimeOptions o;
    Runtime rt(o);
    Driver driver(rt);
    const json answer = driver.handle({{"cmd", "screenshot"}, {"file", "x.png"}});
    EXPECT_FALSE(answer["ok"]);
    // Checking the text tells a refusal for want of a window apart from some other failure, such
    // as one about the file.
    EXPECT_NE(answer["error"].get<std::string>().find("window"), std::string::npos);
}

} // namespace
