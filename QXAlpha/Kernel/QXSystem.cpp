#include "QXAlpha/Kernel/QXSystem.h"

#include "QXAlpha/Kernel/QXJobManager.h"

// Only what the job loop needs so far: the job table. The window, renderer, sound, movies and
// the file layer join here as they are built.
int32_t InitSystem(void* /*a_hInstance*/)
{
    FillJobTable();
    return 1;
}

void TermSystem() {}
