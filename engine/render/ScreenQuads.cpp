/*
 * Keeps the registered painter in a function-local static, so registering during static
 * initialisation is order-independent.
 */
#include "engine/render/ScreenQuads.h"

namespace engine {

namespace {
ScreenPainter& painter() {
    static ScreenPainter p = nullptr;
    return p;
}
} // namespace

ScreenPainting::ScreenPainting(ScreenPainter p) {
    painter() = p;
}

ScreenPainter screenPainter() {
    return painter();
}

} // namespace engine
