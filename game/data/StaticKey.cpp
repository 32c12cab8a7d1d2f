/*
 * Pads a number to two digits: 7 gives "07", -7 "-07".
 */
#include "game/data/StaticKey.h"

#include <cstdio>

std::string FormatTwoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, value < 0 ? "-%02d" : "%02d", value < 0 ? -value : value);
    return buf;
}
