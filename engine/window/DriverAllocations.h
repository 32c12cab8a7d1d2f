#pragma once
// The system's graphics driver and desktop bus keep a few allocations made while a window and its
// context are set up until the process ends; under the leak checker they are not ours to report.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
namespace engine {
using DriverAllocations = __lsan::ScopedDisabler;
}
#else
namespace engine {
struct DriverAllocations {
    DriverAllocations() {} // user-provided, so a scoped instance is not an unused variable
    ~DriverAllocations() {}
};
} // namespace engine
#endif
