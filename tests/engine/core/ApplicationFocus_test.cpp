// Losing the focus and going to the background: what components hear, from the window's events and
// from the driver's emulation.
#include "support/RuntimeFixture.h"

#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/input/SdlInput.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Records what a component hears when the application loses focus or goes to the background. One
// test drives the changes through the driver's app command and compares the order of the
// callbacks; the other feeds SDL events to the input translator and inspects the queue of changes
// it produces, without any component. Each callback adds one word to the list, so order and
// repeats are both visible.
class FocusProbe : public Component {
  public:
    std::vector<std::string> heard;

  protected:
    void onApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus ? "focus" : "blur"); }
    void onApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

class ApplicationFocus : public testing_support::RuntimeFixture {
  protected:
    FocusProbe* probe(const char* name) { return GameObject::create(name)->addComponent<FocusProbe>(); }
    // Takes the members without braces: "focus":false becomes {"cmd":"app","focus":false}.
    nlohmann::json app(const char* json) {
        return Driver(*rt).handle(nlohmann::json::parse(std::string(R"({"cmd":"app",)") + json + "}"));
    }
};

TEST_F(ApplicationFocus, ShownEnabledComponentsHearEachChangeOnce) {
    auto* shown = probe("Shown");
    auto* hidden = probe("Hidden");
    auto* disabled = probe("Disabled");
    // Inactive object and disabled component are separate ways to be left out, so each has its own
    // probe.
    hidden->gameObject().setActive(false);
    disabled->setEnabled(false);

    EXPECT_EQ(app(R"("focus":false)")["focus"], false);
    app(R"("focus":false)"); // the same state again: nothing
    app(R"("paused":true)");
    // Both changes come in one request, and resume must be heard before focus.
    auto back = app(R"("paused":false,"focus":true)");
    EXPECT_EQ(back["ok"], true);
    EXPECT_EQ(back["focus"], true);
    EXPECT_EQ(back["paused"], false);
    EXPECT_THAT(shown->heard, ElementsAre("blur", "pause", "resume", "focus"));
    EXPECT_TRUE(hidden->heard.empty());
    EXPECT_TRUE(disabled->heard.empty());

    // Going to the background in one request: the focus goes first; coming back resumes first.
    shown->heard.clear();
    // The JSON library sorts object members by name, so the order written here does not reach the
    // driver. The order heard has to come from the driver or runtime itself.
    app(R"("paused":true,"focus":false)");
    app(R"("focus":true,"paused":false)");
    EXPECT_THAT(shown->heard, ElementsAre("blur", "pause", "resume", "focus"));
    EXPECT_FALSE(rt->applicationPaused());

    // A value that is not a boolean is refused, not converted.
    EXPECT_EQ(app(R"("focus":"no")")["ok"], false);
}

// Zeroes the whole event first, so that only the type and the window event kind carry meaning.
SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

TEST_F(ApplicationFocus, WindowAndSystemEventsBecomeFocusAndPauseChangesInOrder) {
    SdlInput sdl;
    InputState in;
    std::vector<PointerEvent> pointers;
    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    for (const SDL_Event& e :
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED), background,
          foreground, windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_MOVED)})
        sdl.handle(e, in, pointers);
    using Kind = SdlInput::AppEvent::Kind;
    std::vector<std::pair<Kind, bool>> got;
    // Copies each change into a pair, which the matcher can compare directly.
    for (auto& a : sdl.appEvents)
        got.emplace_back(a.kind, a.value);
    // Seven events give six changes, as moving the window yields none. Minimizing and entering the
    // background each queue a pause, so repeats are not merged at this stage.
    EXPECT_THAT(got, ElementsAre(std::pair{Kind::Focus, false}, std::pair{Kind::Pause, true},
                                 std::pair{Kind::Pause, true}, std::pair{Kind::Pause, false},
                                 std::pair{Kind::Pause, false}, std::pair{Kind::Focus, true}));
}

} // namespace
