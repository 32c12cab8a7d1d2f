#include "engine/ui/MenuNavigation.h"

#include "engine/core/Action.h"
#include "engine/input/Cursor.h"
#include "engine/input/MenuInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine::ui {

namespace {

bool g_focusShown = false;

struct Target {
    Button* button;
    Vec2 centre; // screen pixels, y up
};

// The shown, interactable buttons that take pointer input, bottom first as they are drawn.
std::vector<Target> buttons(const UiSystem& ui) {
    std::vector<Target> out;
    for (const auto& item : ui.items()) {
        if (!item.raycast || !item.graphic->raycastTarget) continue;
        auto* b = item.graphic->gameObject().getComponent<Button>();
        if (!b || !b->interactable || !b->isActiveAndEnabled()) continue;
        bool seen = false;
        for (const auto& t : out)
            seen = seen || t.button == b;
        if (seen) continue;
        Vec3 corners[4];
        item.rect->worldCorners(corners);
        const Vec2 c{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        // Clipped away (scrolled out of a mask): not reachable.
        if (c.x < item.clip.x || c.y < item.clip.y || c.x > item.clip.z || c.y > item.clip.w) continue;
        out.push_back({b, c});
    }
    return out;
}

bool bindsBackOperation(const Button& b) {
    for (const auto& call : b.onClick.calls)
        if (backOperations().count(call.method)) return true;
    return false;
}

// The nearest button in the step's direction: distance along it plus twice the distance across.
Button* nearest(const std::vector<Target>& all, const Target& from, Vec2 dir) {
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& t : all) {
        if (t.button == from.button) continue;
        const Vec2 d = t.centre - from.centre;
        const float along = glm::dot(d, dir);
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = t.button;
        }
    }
    return best;
}

// The first button a player reads: the highest on screen, then the leftmost.
Button* first(const std::vector<Target>& all) {
    const Target* best = nullptr;
    for (const auto& t : all)
        if (!best || t.centre.y > best->centre.y + 1 ||
            (std::abs(t.centre.y - best->centre.y) <= 1 && t.centre.x < best->centre.x))
            best = &t;
    return best ? best->button : nullptr;
}

} // namespace

std::set<std::string, std::less<>>& backOperations() {
    static std::set<std::string, std::less<>> ops;
    return ops;
}

bool focusShown() {
    return g_focusShown;
}

void setFocusShown(bool shown) {
    g_focusShown = shown;
}

void navigateMenus(UiSystem& ui) {
    MenuInput& in = menuInput();
    if (in.step == Vec2(0, 0) && !in.submit && !in.back) return;
    if (Cursor::captured()) return; // in play the keys and buttons steer the player
    ui.layout();
    const auto all = buttons(ui);
    if (in.back) {
        // The topmost back button: the dialog over a screen before the screen.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (bindsBackOperation(*it->button)) {
                it->button->press();
                ui.layout();
                return;
            }
        return;
    }
    const Target* focused = nullptr;
    for (const auto& t : all)
        if (&t.button->gameObject() == Selection::current()) focused = &t;
    if (in.step != Vec2(0, 0)) {
        g_focusShown = true;
        Button* next = focused ? nearest(all, *focused, glm::normalize(in.step)) : first(all);
        if (next) Selection::set(&next->gameObject());
        return;
    }
    if (in.submit) {
        g_focusShown = true;
        if (focused) {
            focused->button->press();
            ui.layout();
        } else if (Button* b = first(all)) {
            Selection::set(&b->gameObject());
        }
    }
}

} // namespace engine::ui
