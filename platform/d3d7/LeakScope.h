// Mesa and SDL keep allocations they never free (driver options, EGL display set-up, the
// shader compiler's caches) in libraries loaded at run time, which the leak checker of
// sanitised builds can neither attribute nor suppress by name. The layer's calls into OpenGL
// and SDL's video driver run inside a LeakScope, which in those builds ignores what the
// calling thread allocates meanwhile; elsewhere it does nothing.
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
