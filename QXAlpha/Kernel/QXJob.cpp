#include "QXAlpha/Kernel/QXJob.h"

int32_t QXJob::Run()
{
    return 0;
}

void QXJob::Tick() {}

void QXJob::Reserved3() {}

void QXJob::Reserved4() {}

void QXJob::Reserved5() {}

void QXJob::CloseFile(CFILE* /*a_pFile*/)
{
    // The engine file layer closes it with Cfclose once it is part of this build.
}

int32_t QXJob::Reserved7()
{
    return 0;
}
