// The game window under a private X server: the controller mappings it loads when it opens (the
// environment's and the mapping file's), and the size and full-screen state a restart brings back.
#include "engine/render/XvfbServer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/window/Window.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

using namespace engine;

// Two made-up pads: one named by the environment, one by the mapping file.
constexpr const char* kEnvGuid = "03000000aa110000bb22000000000000";
constexpr const char* kFileGuid = "03000000cc330000dd44000000000000";
constexpr const char* kOtherGuid = "03000000ee550000ff66000000000000";

std::string mapping(const char* guid, const char* name, const char* platform = "Linux") {
    return std::string(guid) + "," + name + ",a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,platform:" + platform +
           ",";
}

// The mapping SDL holds for a pad, or "" when it has none.
std::string mappingFor(const char* guid) {
    char* m = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    std::string out = m ? m : "";
    SDL_free(m);
    return out;
}

class RealWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb_.start(1600, 1600));
        unsetenv("SDL_GAMECONTROLLERCONFIG");
    }
    void TearDown() override { unsetenv("SDL_GAMECONTROLLERCONFIG"); }

    // A game start in a window on the test's data folder.
    std::unique_ptr<Runtime> start(bool portrait = false) {
        RuntimeOptions o;
        o.headless = false;
        o.assetsDir = GSA_ASSETS_ROOT;
        o.dataDir = dir_.path().string();
        o.portrait = portrait;
        auto rt = std::make_unique<Runtime>(o);
        if (Window::current()) rt->tick(1.0 / 60);
        return rt;
    }

    // Lets the X server's answers (configure events) reach the window.
    static void settle(Runtime& rt) {
        for (int i = 0; i < 10; ++i) {
            SDL_Delay(20);
            rt.tick(1.0 / 60);
        }
    }

    static std::pair<int, int> windowSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(Window::current()->handle(), &w, &h);
        return {w, h};
    }

    static void pressF11(Runtime& rt) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(Window::current()->handle());
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
        settle(rt);
    }

    testing_support::XvfbServer xvfb_;
    testing_support::TempDir dir_;
};

TEST_F(RealWindowTest, ControllerMappingsComeFromTheEnvironmentAndThePlayersMappingFile) {
    setenv("SDL_GAMECONTROLLERCONFIG", mapping(kEnvGuid, "Env Pad").c_str(), 1);
    const std::string file = (dir_.path() / "gamecontrollerdb.txt").string();
    {
        // As the community file has them: a line per pad and platform. A line SDL cannot read does
        // not cost the lines after it, and another platform's line is left out.
        std::ofstream out(file);
        out << "# community mappings\nnot a mapping at all\n"
            << mapping(kFileGuid, "File Pad") << "\n"
            << mapping(kOtherGuid, "Other Pad", "Windows") << "\n";
    }
    LogCapture log;
    auto rt = start();
    ASSERT_NE(Window::current(), nullptr);
    EXPECT_NE(mappingFor(kEnvGuid).find("Env Pad"), std::string::npos);
    EXPECT_NE(mappingFor(kFileGuid).find("File Pad"), std::string::npos);
    EXPECT_EQ(mappingFor(kOtherGuid), "");
    std::string said;
    for (const auto& l : log.lines())
        said += "\n  " + l.text;
    EXPECT_TRUE(log.contains(LogLevel::Info, "1 controller mappings read from " + file)) << said;
}

TEST_F(RealWindowTest, WithoutAMappingFileOrEnvironmentThePadsAreUnknownAndNothingIsSaid) {
    LogCapture log;
    auto rt = start();
    ASSERT_NE(Window::current(), nullptr);
    EXPECT_EQ(mappingFor(kEnvGuid), "");
    EXPECT_EQ(mappingFor(kFileGuid), "");
    EXPECT_EQ(log.count(LogLevel::Info, "controller mappings read from"), 0u);
    EXPECT_EQ(log.count(LogLevel::Warning, "Controller mappings"), 0u);
}

TEST_F(RealWindowTest, TheWindowsSizeAndFullScreenStateSurviveARestart) {
    {
        auto rt = start();
        ASSERT_NE(Window::current(), nullptr);
        EXPECT_EQ(windowSize(), std::make_pair(1280, 720)) << "a first start opens at the default size";
        SDL_SetWindowSize(Window::current()->handle(), 1000, 600);
        settle(*rt);
        ASSERT_EQ(windowSize(), std::make_pair(1000, 600));
    }
    {
        auto rt = start();
        ASSERT_NE(Window::current(), nullptr);
        EXPECT_EQ(windowSize(), std::make_pair(1000, 600));
        EXPECT_FALSE(Window::current()->fullscreen());
        pressF11(*rt);
        EXPECT_TRUE(Window::current()->fullscreen());
    }
    {
        auto rt = start();
        ASSERT_NE(Window::current(), nullptr);
        EXPECT_TRUE(Window::current()->fullscreen());
        EXPECT_TRUE(SDL_GetWindowFlags(Window::current()->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Leaving full screen brings back the windowed size of before, not the display's.
        pressF11(*rt);
        EXPECT_FALSE(Window::current()->fullscreen());
        EXPECT_EQ(windowSize(), std::make_pair(1000, 600));
    }
    {
        auto rt = start();
        ASSERT_NE(Window::current(), nullptr);
        EXPECT_FALSE(Window::current()->fullscreen());
        EXPECT_EQ(windowSize(), std::make_pair(1000, 600));
    }
}

TEST_F(RealWindowTest, ARememberedSizeOfTheOtherOrientationOrOutOfBoundsIsNotUsed) {
    struct Case {
        const char* what;
        int storedW, storedH;
        bool portrait;
        std::pair<int, int> opened;
    } cases[] = {
        {"landscape size, portrait start", 1000, 600, true, {720, 1280}},
        {"too small", 150, 100, false, {1280, 720}},
        {"absurdly large", 40000, 30000, false, {1280, 720}},
        {"portrait size, portrait start", 600, 1000, true, {600, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            RuntimeOptions o;
            o.dataDir = dir_.path().string();
            Runtime rt(o);
            Prefs::SetInt("WindowWidth", c.storedW);
            Prefs::SetInt("WindowHeight", c.storedH);
            Prefs::SetInt("WindowFullscreen", 0);
        }
        auto rt = start(c.portrait);
        ASSERT_NE(Window::current(), nullptr);
        EXPECT_EQ(windowSize(), c.opened);
    }
}

} // namespace

TEST(WindowDensity, PointsComeFromTheSystemsScaleOrTheDisplaysDensity) {
    struct Case {
        float pixelsPerCoordinate, dpi, expected;
    } cases[] = {
        {3, 0, 3},     // a phone's browser: its device pixel ratio
        {2, 96, 2},    // a desktop that scales windows itself: its own ratio, not the density again
        {1, 192, 2},   // a dense display drawn one pixel a coordinate
        {1, 96, 1},    // an ordinary monitor
        {1, 0, 1},     // nothing known
        {1, 5000, 1},  // a density no display has is a driver's guess
        {1, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelsPerCoordinate << " " << c.dpi);
        EXPECT_FLOAT_EQ(Window::pixelsPerPointFor(c.pixelsPerCoordinate, c.dpi), c.expected);
    }
}
