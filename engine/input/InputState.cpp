/*
 * Holds the shared input state, created on the first call.
 */
#include "engine/input/InputState.h"

namespace engine {

InputState& input() {
    static InputState state;
    return state;
}

} // namespace engine
