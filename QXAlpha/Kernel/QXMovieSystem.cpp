/*
 * Starts the movie object by setting a flag, which cannot fail.
 */
#include "QXAlpha/Kernel/QXMovieSystem.h"

QXMovieSystem* g_pMovieSystem = nullptr;

int32_t QXMovieSystem::Init()
{
    m_bStarted = 1;
    return 1;
}

const char* QXMovieSystem::GetLastError()
{
    return "";
}
