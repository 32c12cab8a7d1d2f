/*
 * Holds the shared event list; pushPointerEvent appends, which keeps arrival order.
 */
#include "engine/input/Pointer.h"

namespace engine {

std::vector<PointerEvent>& pointerEvents() {
    static std::vector<PointerEvent> events;
    return events;
}

void pushPointerEvent(const PointerEvent& e) {
    pointerEvents().push_back(e);
}

} // namespace engine
