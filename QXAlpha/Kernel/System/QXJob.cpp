/*
 * Default behaviour of a mode: Run and Tick do nothing, and CloseFile forwards to Cfclose.
 */
#include "QXAlpha/Kernel/System/QXJob.h"

#include "orvel/Files/ORVFile.h"

int32_t QXJob::Run()
{
    return 0;
}

void QXJob::Tick() {}

void QXJob::Reserved3() {}

void QXJob::Reserved4() {}

void QXJob::Reserved5() {}

void QXJob::CloseFile(CFILE* a_pFile)
{
    Cfclose(a_pFile);
}

int32_t QXJob::Reserved7()
{
    return 0;
}
