// --press-buttons: button paths pressed one a frame, with waits, after the first scene settles.
#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPresses.h"

#include <gtest/gtest.h>

TEST(ScriptedPresses, ValueSplitsAtSemicolonsAndDropsEmptyParts) {
    using V = std::vector<std::string>;
    EXPECT_EQ(engine::ui::ScriptedPresses::parse(""), V{});
    EXPECT_EQ(engine::ui::ScriptedPresses::parse("A/B"), V{"A/B"});
    // The doubled and the trailing semicolon each leave an empty part, which is dropped, while the
    // space inside a name stays. The wait comes back as plain text in its place. The outer
    // parentheses keep the macro from splitting its arguments at the list's commas.
    EXPECT_EQ(engine::ui::ScriptedPresses::parse("A/B;+20;;Canvas/Main Menu/Play;"),
              (V{"A/B", "+20", "Canvas/Main Menu/Play"}));
}

class ScriptedPressRun : public testing_support::RuntimeFixture {};

TEST_F(ScriptedPressRun, PressesInOrderAfterTheWaitsAndLogsAMissingButton) {
    scene("Presses",
          R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                     {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]})");
    // The scene has no button called Nothing, so that entry tests a failed press between two good
    // ones.
    startRuntime({.flags = {{"press-buttons", "Canvas/A;+3;Canvas/Nothing;Canvas/B"}}});
    engine::LogCapture log;
    ASSERT_TRUE(rt->sceneManager().load("Presses")) << (log.lines().empty() ? "" : log.lines().back().text);
    std::vector<std::string> selected;
    // Twelve frames run three past B's press, so a late change of selection would show.
    for (int i = 0; i < 12; ++i) {
        rt->tick(1.0 / 60);
        auto* s = engine::ui::Selection::current();
        // A frame without a selection still adds an entry, so index i always stands for frame i +
        // 1.
        selected.push_back(s ? s->name() : "-");
    }
    // Frames 1-2 settle, A on frame 3, the wait takes frames 4-7, the missing one 8, B on 9.
    const std::vector<std::string> expected{"-", "-", "A", "A", "A", "A", "A", "A", "B", "B", "B", "B"};
    // A stays selected through the wait and the failed press on frame 8, which does not stop B.
    EXPECT_EQ(selected, expected);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning,
                             "Scripted press: no shown, interactable button at Canvas/Nothing"));
}
