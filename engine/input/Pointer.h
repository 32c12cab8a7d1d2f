#pragma once
// Pointer events of this frame: mouse buttons and touch fingers alike, in screen pixels with the
// origin at the top left. The input system fills them; the interface toolkit and the touch controls
// read them.
#include "engine/core/Math.h"
#include "engine/core/Screen.h" // pointer positions are screen pixels

#include <vector>

namespace engine {

struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    int id = 0; // mouse: 0 (left button); fingers: their own ids from 1
    Phase phase = Phase::Down;
    Vec2 position{0, 0}; // screen pixels, top-left origin
    bool fromMouse = false;
};

// This frame's pointer events in the order they happened; cleared at the end of each frame.
std::vector<PointerEvent>& pointerEvents();

// Queues a pointer event (the input system, the automation driver's tap and tests use this).
void pushPointerEvent(const PointerEvent& e);

} // namespace engine
