// Mesa, SDL, OpenAL Soft and FFmpeg keep allocations they never free (driver options, EGL display
// set-up, the shader compiler's caches, backend probes) in libraries loaded at run time, which the
// leak checker of sanitised builds can neither attribute nor suppress by name. The platform layers'
// calls into those libraries run inside a LeakScope, which in those builds ignores what the calling
// thread allocates meanwhile; elsewhere it does nothing.
#pragma once

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
using LeakScope = __lsan::ScopedDisabler;
#else
struct LeakScope {
    LeakScope() {}
};
#endif
