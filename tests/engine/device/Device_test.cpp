// Device services: choices from the command line, orientation and reachability, and opening web
// addresses without a shell.
#include "support/RuntimeFixture.h"

#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/device/NetworkInterfaces.h"
#include "engine/files/Files.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace engine;

namespace {

// Adds two things to the shared runtime fixture: a start with chosen command-line flags, and a
// teardown that undoes the screen size some tests set.
class DeviceTest : public testing_support::RuntimeFixture {
  protected:
    // The size is set through a static call and decides the orientation, so it goes back to 0 x 0
    // here, lest one test's shape answer for the next. This comes before the base teardown.
    void TearDown() override {
        Screen::setSize(0, 0);
        RuntimeFixture::TearDown();
    }
    // Can be called again within one test: the new run knows only the flags of that call.
    void startWith(std::map<std::string, std::string> flags, bool headless = true) {
        startRuntime({.headless = headless, .flags = std::move(flags)});
    }
};

TEST_F(DeviceTest, DefaultsAreThoseOfTheBuild) {
    EXPECT_FALSE(Device::applicationIdentifier().empty());
    // Only the default is held to this: the setter takes an identifier with that very prefix, as a
    // later test shows.
    EXPECT_FALSE(Device::applicationIdentifier().starts_with("com.Company"));
    EXPECT_EQ(Device::platform(), DevicePlatform::Android);
    EXPECT_TRUE(Device::openedUrls().empty());
}

TEST_F(DeviceTest, TheCommandLineChoosesEachService) {
    // Listening begins before the run starts, so warnings about bad flag values are caught whether
    // they come at the start or at the first read.
    engine::LogCapture log;
    startWith({{"app-id", "com.example.other"},
               {"platform", "ios"},
               {"orientation", "portrait"},
               {"reachability", "none"}});
    EXPECT_EQ(Device::applicationIdentifier(), "com.example.other");
    EXPECT_EQ(Device::platform(), DevicePlatform::IPhonePlayer);
    EXPECT_EQ(Device::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);

    startWith({{"platform", "desktop"}, {"reachability", "carrier"}, {"orientation", "landscape"}});
    EXPECT_EQ(Device::platform(), DevicePlatform::Desktop);
    EXPECT_EQ(Device::reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Device::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_NE(Device::applicationIdentifier(), "com.example.other"); // a new run starts from its own line

    // A value that is not known is reported with the words it could have been, and the platform
    // falls back to Android, the same answer as with no flag.
    startWith({{"platform", "symbian"}, {"reachability", "maybe"}});
    EXPECT_EQ(Device::platform(), DevicePlatform::Android);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Unknown platform \"symbian\" (android, ios or desktop)"));
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "Unknown reachability \"maybe\" (none, carrier, wifi or auto)"));
}

TEST_F(DeviceTest, SettersOverrideAndAutoGoesBackToTheMachine) {
    Device::setReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);
    // An empty value drops the forced answer. The expected value is worked out from this machine's
    // own interfaces, so the test holds with or without a network.
    Device::setReachability(std::nullopt);
    EXPECT_EQ(Device::reachability(), reachabilityOf(networkInterfaces()));
    Device::setApplicationIdentifier("com.Company.placeholder");
    EXPECT_EQ(Device::applicationIdentifier(), "com.Company.placeholder");
    Device::setPlatform(DevicePlatform::IPhonePlayer);
    EXPECT_EQ(Device::platform(), DevicePlatform::IPhonePlayer);
}

TEST_F(DeviceTest, OrientationFollowsTheScreensShapeUnlessForced) {
    Screen::setSize(720, 1280);
    EXPECT_EQ(Device::orientation(), ScreenOrientation::Portrait);
    Screen::setSize(1280, 720);
    EXPECT_EQ(Device::orientation(), ScreenOrientation::LandscapeLeft);
    // A square counts as landscape: portrait needs a height greater than the width.
    Screen::setSize(800, 800);
    EXPECT_EQ(Device::orientation(), ScreenOrientation::LandscapeLeft);
    // The screen is still 800 x 800, which by shape alone gives LandscapeLeft, so Portrait can
    // only come from the forced value.
    Device::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Device::orientation(), ScreenOrientation::Portrait);
    // Starts out filled so that "auto" can be seen to empty it. The return value tells whether the
    // word was known, and an empty choice means no forcing.
    std::optional<ScreenOrientation> choice = ScreenOrientation::Portrait;
    ASSERT_TRUE(Device::parseOrientation("auto", choice));
    EXPECT_FALSE(choice);
    EXPECT_FALSE(Device::parseOrientation("sideways", choice));
}

TEST_F(DeviceTest, EachOfTheFourOrientationsCanBeForcedByNameAndReadsBackUnderItsOwnName) {
    Screen::setSize(720, 1280); // a portrait screen, so nothing below comes from the shape
    // The written and the read-back name differ for "LANDSCAPE": case is ignored, and the short
    // form means landscapeLeft.
    const struct {
        const char* written;
        ScreenOrientation forced;
        const char* name;
    } cases[] = {
        {"portrait", ScreenOrientation::Portrait, "portrait"},
        {"portraitUpsideDown", ScreenOrientation::PortraitUpsideDown, "portraitUpsideDown"},
        {"landscapeLeft", ScreenOrientation::LandscapeLeft, "landscapeLeft"},
        {"LANDSCAPE", ScreenOrientation::LandscapeLeft, "landscapeLeft"},
        {"landscapeRight", ScreenOrientation::LandscapeRight, "landscapeRight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::optional<ScreenOrientation> choice;
        ASSERT_TRUE(Device::parseOrientation(c.written, choice));
        // Parsing can succeed and still leave the choice empty, as "auto" does; setting that would
        // force nothing and the shape would answer instead.
        ASSERT_TRUE(choice);
        Device::setOrientation(choice);
        EXPECT_EQ(Device::orientation(), c.forced);
        EXPECT_STREQ(Device::name(Device::orientation()), c.name);
    }
}

TEST(Reachability, ComesFromInterfacesThatAreUpWithARoutableAddress) {
    using R = NetworkReachability;
    // The three flags are, in order: up, loopback, has a routable address. An interface counts
    // only with true, false, true; each of the first four cases lacks one of these or has no
    // interface at all.
    const NetworkInterface lo{"lo", true, true, true};
    const NetworkInterface eth{"eth0", true, false, true};
    const NetworkInterface ethDown{"eth0", false, false, true};
    const NetworkInterface ethLinkLocalOnly{"eth0", true, false, false};
    const NetworkInterface wwan{"wwan0", true, false, true};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        R expected;
    } cases[] = {
        {{}, R::NotReachable},
        {{lo}, R::NotReachable},
        {{lo, ethDown}, R::NotReachable},
        {{lo, ethLinkLocalOnly}, R::NotReachable},
        {{lo, eth}, R::ReachableViaLocalAreaNetwork},
        {{lo, wwan}, R::ReachableViaCarrierDataNetwork},
        {{wwan, eth}, R::ReachableViaLocalAreaNetwork},
    };
    // With both kinds up, the local network wins even when the carrier's interface is listed
    // first.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(reachabilityOf(cases[i].interfaces), cases[i].expected) << i;
}

TEST_F(DeviceTest, OnlyWebAddressesAreAcceptedAndEveryOneIsRecorded) {
    engine::LogCapture log;
    // Near misses matter here: a right scheme with nothing after it, a leading space, a line break
    // inside, a longer scheme that begins with http, and text an opener could take for an option.
    const std::vector<std::string> refused = {
        "",
        "ftp://example.com/",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "--help",
        "-x https://a",
        " https://a",
        "http://",
        "https://a\nb",
        "mailto:a@b.c",
        "httpx://a",
    };
    // The scheme is matched in any case, and spaces, quotes and shell signs after it are no reason
    // to refuse.
    const std::vector<std::string> accepted = {"http://a", "HTTPS://A/b?c=d e", "https://a/\"';$(x)`y`"};
    for (auto& url : refused)
        EXPECT_FALSE(Device::openUrl(url)) << url;
    for (auto& url : accepted)
        EXPECT_TRUE(Device::openUrl(url)) << url;
    for (auto& url : refused)
        EXPECT_TRUE(log.contains(LogLevel::Warning,
                                 "Refused to open \"" + url + "\": only http and https addresses are opened"))
            << url;
    EXPECT_EQ(log.lines().size(),
              refused.size() + accepted.size()); // one line each, opened ones at information level
    // The record keeps refused addresses too, in the order of the calls, hence the refused ones
    // first.
    std::vector<std::string> all = refused;
    all.insert(all.end(), accepted.begin(), accepted.end());
    EXPECT_EQ(Device::openedUrls(), all);
    Device::clearOpenedUrls();
    EXPECT_TRUE(Device::openedUrls().empty());
}

// The opener is a script that writes its argument count and arguments; an address full of shell
// syntax must reach it as one argument and start nothing.
TEST_F(DeviceTest, AnAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    const std::string out = (data.path() / "argv.txt").string();
    // Exists only if some part of the address was run as a command.
    const std::string marker = (data.path() / "ran").string();
    const std::string script = (data.path() / "opener.sh").string();
    // The script writes to a .tmp file and renames it at the end, so once the output exists it is
    // complete and the wait below cannot read half of it.
    ASSERT_TRUE(Files::writeAll(script, "#!/bin/sh\n"
                                        "printf '%s\\n' \"$#\" > \"" +
                                            out +
                                            ".tmp\"\n"
                                            "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"" +
                                            out +
                                            ".tmp\"; done\n"
                                            "mv \"" +
                                            out + ".tmp\" \"" + out + "\"\n"));
    ::chmod(script.c_str(), 0755);
    startWith({{"url-opener", script}});
    // Tries a semicolon, a command substitution, backquotes, a pipe and both kinds of quotes, with
    // spaces that would split it into several arguments if a shell read it.
    const std::string url = "https://example.com/a b?q=\"x\";touch " + marker + ";$(touch " + marker +
                            ")&r='`touch " + marker + "`'|touch " + marker + " #";
    ASSERT_TRUE(Device::openUrl(url));
    // The opener runs beside the game, so its output is waited for, up to 500 x 10 ms, about 5
    // seconds. If it never comes, the read below fails with the system's error.
    for (int i = 0; i < 500 && !Files::isFile(out); ++i) {
        rt->tick(1.0 / 60); // reaps the finished opener
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto read = Files::readAll(out);
    ASSERT_TRUE(read.ok()) << read.error;
    // One argument, then that argument in brackets, unchanged to the last character.
    EXPECT_EQ(read.data, "1\n[" + url + "]\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(Device::openedUrls(), std::vector<std::string>{url});
}

TEST_F(DeviceTest, AMissingOpenerIsAWarningNotACrash) {
    engine::LogCapture log;
    startWith({{"url-opener", "/nonexistent/opener"}});
    // True means the address was accepted, not that a program opened it; the failed start shows
    // only in the log.
    EXPECT_TRUE(Device::openUrl("https://example.com/"));
    EXPECT_EQ(log.count(LogLevel::Warning,
                        "Could not open the address with /nonexistent/opener: No such file or directory"),
              1u);
}

TEST_F(DeviceTest, QuitEndsTheRunAfterTheFrame) {
    EXPECT_FALSE(rt->quitRequested());
    // Quitting only raises a request that the runtime reports; no frame is run here.
    Device::quit();
    EXPECT_TRUE(rt->quitRequested());
}

} // namespace
