/*
 * Holds a single click callback: installing another replaces it, and playing runs whichever is
 * held then.
 */
#include "game/promotion/PanelClick.h"

namespace promotion {

namespace {
engine::Callback<void()>& installed() {
    static engine::Callback<void()> click;
    return click;
}
} // namespace

void setPanelClick(engine::Callback<void()> click) {
    installed() = std::move(click);
}

void playPanelClick() {
    installed()();
}

} // namespace promotion
