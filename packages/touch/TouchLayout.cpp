/*
 * Keeps the players' control arrangements and moves them to and from the preference store as text.
 * set() is the one way into the map, for parse() as well, so its entries are within limits and
 * differ from the default. stored() parses the text afresh at each call, and changes to the
 * returned object last only once store() is called.
 */
#include "packages/touch/TouchLayout.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace touch {

ControlLayout TouchLayout::clamped(ControlLayout l) {
    auto keep = [](float v, float lo, float hi, float fallback) {
        // std::clamp would pass NaN through, so non-finite values, infinities included, take the
        // fallback instead of a limit.
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    l.move.x = keep(l.move.x, -kMaxMove, kMaxMove, 0);
    l.move.y = keep(l.move.y, -kMaxMove, kMaxMove, 0);
    l.scale = keep(l.scale, kMinScale, kMaxScale, 1);
    l.opacity = keep(l.opacity, kMinOpacity, 1, 1);
    return l;
}

ControlLayout TouchLayout::of(std::string_view control) const {
    auto it = controls_.find(control);
    return it == controls_.end() ? ControlLayout{} : it->second;
}

void TouchLayout::set(std::string_view control, ControlLayout layout) {
    // format() separates fields with spaces and entries with newlines, so a name holding either
    // could not be read back.
    if (control.empty() || control.find_first_of(" \n") != std::string_view::npos) return;
    layout = clamped(layout);
    // A default layout is stored as no entry; of() returns the same default for a missing name.
    if (layout == ControlLayout{})
        controls_.erase(std::string(control));
    else
        controls_.insert_or_assign(std::string(control), layout);
}

std::string TouchLayout::format() const {
    std::string out;
    char line[160];
    for (const auto& [name, l] : controls_) {
        // An entry reads like "Fire 0.1000 -0.0500 1.200 0.800"; the rounding means finer
        // differences do not survive a store.
        std::snprintf(line, sizeof line, " %.4f %.4f %.3f %.3f\n", l.move.x, l.move.y, l.scale, l.opacity);
        out += name;
        out += line;
    }
    return out;
}

TouchLayout TouchLayout::parse(std::string_view text) {
    TouchLayout layout;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        ControlLayout l;
        // A line needs all five fields; extra words are ignored, and a later line for the same
        // name replaces the earlier one.
        if (words >> name >> l.move.x >> l.move.y >> l.scale >> l.opacity) layout.set(name, l);
    }
    return layout;
}

namespace {
// Controls made without a preference store (a bare test runtime) keep the scene's layout.
bool haveStore() {
    return engine::Runtime::exists() && engine::Runtime::current().hasPrefs();
}
} // namespace

TouchLayout TouchLayout::stored() {
    return haveStore() ? parse(engine::Prefs::GetString(kLayoutKey)) : TouchLayout{};
}

void TouchLayout::store() const {
    if (haveStore()) engine::Prefs::SetString(kLayoutKey, format());
}

void TouchLayout::reset() {
    if (!haveStore()) return;
    engine::Prefs::SetString(kLayoutKey, "");
    engine::Prefs::SetInt(kFloatingKey, 1);
}

bool TouchLayout::floating(bool fallback) {
    // The fallback is also the default for the lookup, so the scene's own setting holds until a
    // choice is stored.
    return haveStore() ? engine::Prefs::GetInt(kFloatingKey, fallback ? 1 : 0) != 0 : fallback;
}

void TouchLayout::setFloating(bool floating) {
    if (haveStore()) engine::Prefs::SetInt(kFloatingKey, floating ? 1 : 0);
}

} // namespace touch
