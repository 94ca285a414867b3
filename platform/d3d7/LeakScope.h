// Mesa and SDL keep one-time allocations (driver options, EGL display set-up) that they never
// free and that the leak checker of sanitised builds cannot attribute. Calls into them that
// may make such allocations run inside a LeakScope; elsewhere it does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
namespace d3d7 {
using LeakScope = __lsan::ScopedDisabler;
}
#else
namespace d3d7 {
struct LeakScope {
    LeakScope() {}
};
} // namespace d3d7
#endif
