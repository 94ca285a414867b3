/*
 * Builds the sound call table by pointing every listed member at its global library function.
 */
#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"

QXSoundCalls GetDefaultSoundCalls()
{
    QXSoundCalls calls;
#define QX_SOUND_CALL_DEFAULT(name) calls.name = &::name;
    QX_SOUND_CALLS(QX_SOUND_CALL_DEFAULT)
#undef QX_SOUND_CALL_DEFAULT
    return calls;
}

QXSoundCalls g_SoundCalls = GetDefaultSoundCalls();
