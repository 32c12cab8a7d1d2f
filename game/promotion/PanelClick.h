#pragma once
// The interface click the more-games panel plays with its store and close buttons. The cross-promotion
// has no sounds of its own: the game's audio controller installs its click here while it is the
// registered controller, and with none installed the panel is silent.
#include "engine/core/Callback.h"

namespace promotion {

void setPanelClick(engine::Callback<void()> click);
void playPanelClick();

} // namespace promotion
