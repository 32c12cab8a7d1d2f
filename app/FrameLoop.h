#pragma once
// How frames are run where the platforms differ. On the desktop both calls return when the game ends;
// in the browser the page runs the frames (its animation frames, or the driver's steps), the
// runtime is kept alive for it, and neither call returns.
#include "app/CommandLine.h"

namespace app {

// Windowed play: real frame times, paced by the display (and the frame-rate cap).
void playInWindow(engine::Runtime& rt, const CommandLine& cmd);
// The automation driver: commands from standard input on the desktop (returns the exit code at
// the end of input or on "quit"), from the page's window.gsaDrive(line) in the browser.
int drive(engine::Runtime& rt);

} // namespace app
