#pragma once
// Counts the C++ allocations (operator new) of the benchmark process, so a benchmark can report how
// many its measured work makes: a steady frame should make none.
#include <cstdint>

namespace bench {

uint64_t allocations();

} // namespace bench
