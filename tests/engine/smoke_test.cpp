/*
 * Starts a runtime with default options and runs one frame.
 */
#include "engine/core/Runtime.h"
#include <gtest/gtest.h>
TEST(Smoke, Runs) { engine::Runtime rt; rt.tick(0.016); }
