/*
 * Holds the shared menu input, created on the first call.
 */
#include "engine/input/MenuInput.h"

namespace engine {

MenuInput& menuInput() {
    static MenuInput m;
    return m;
}

} // namespace engine
