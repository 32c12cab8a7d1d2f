#include "engine/core/Runtime.h"

int main() {
    engine::Runtime rt;
    rt.tick(1.0 / 60);
    return 0;
}
