// Loaded into the launcher's process (LD_PRELOAD) by its process tests: a player who never closes a
// message box. Every box is announced on standard error as "box shown: <caption>", followed by its
// text, and then waits for good, as a box does until OK is clicked.
#include <unistd.h>

#include <cstdio>

#include "platform/win32/Win32MessageBox.h"

namespace {

int HoldBox(const char* a_szCaption, const char* a_szText, uint32_t)
{
    std::fprintf(stderr, "box shown: %s\n%s\n", a_szCaption, a_szText);
    std::fflush(stderr);
    for (;;)
        pause();
}

struct THeldBoxes {
    THeldBoxes() { SetMessageBoxSink(&HoldBox); }
} g_HeldBoxes;

}  // namespace
