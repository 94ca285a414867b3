#include "QXAlpha/Kernel/QXMessageBox.h"

#include <cstdio>

namespace {
QXMessageBoxSink g_pSink = nullptr;  // main thread only, like every box
}

void QXMessageBox(const char* a_szText, const char* a_szCaption)
{
    if (g_pSink != nullptr) {
        g_pSink(a_szText, a_szCaption);
        return;
    }
    // Shown on standard error until the window layer's boxes are part of this build.
    std::fprintf(stderr, "%s\n%s\n", a_szCaption, a_szText);
    std::fflush(stderr);
}

void SetQXMessageBoxSink(QXMessageBoxSink a_pSink)
{
    g_pSink = a_pSink;
}
