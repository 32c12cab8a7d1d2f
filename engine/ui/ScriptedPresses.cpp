/*
 * Splits the flag's value into entries once, then takes at most one entry per frame, either a wait
 * or a button path. Frames count only while entries remain and the active scene has a name, and
 * the count does not restart when the scene changes.
 */
#include "engine/ui/ScriptedPresses.h"

#include "engine/core/CommandFlags.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/ui/Button.h"

GSA_FLAG(engine::Flag::text("press-buttons", "PATH;+N;PATH", "none",
                            "press these buttons, one a frame from the first scene's third frame; +N waits N "
                            "frames (screenshots)"));

namespace engine::ui {

ScriptedPresses::ScriptedPresses(Runtime& rt) : rt_(rt), paths_(parse(rt.options().flag("press-buttons"))) {}

std::vector<std::string> ScriptedPresses::parse(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    // The <= lets a start just past a trailing semicolon through; the empty part found there is
    // dropped.
    while (start <= value.size()) {
        const size_t end = value.find(';', start);
        std::string part = value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) out.push_back(std::move(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

void ScriptedPresses::frameBegin() {
    if (next_ >= paths_.size() || rt_.activeScene().name().empty()) return;
    // The scene's start-up handlers run on its first frame; press after they have settled.
    if (++sceneFrames_ < 3) return;
    if (waiting_ > 0) {
        --waiting_;
        return;
    }
    // Moves on before pressing, so a path that fails is not retried.
    const std::string& path = paths_[next_++];
    if (path.starts_with('+')) {
        // Reading the entry takes a frame of its own: with "+2;A", frame 3 reads the wait, 4 and 5
        // count it down, and 6 presses A.
        waiting_ = parseInteger(path.substr(1)).value_or(0);
        return;
    }
    GameObject* o = find(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b || !b->press()) Log::warning("Scripted press: no shown, interactable button at {}", path);
}

} // namespace engine::ui

// After the interface system has routed this frame's pointer events.
GSA_REGISTER_SYSTEM(engine::ui::ScriptedPresses, 25);
