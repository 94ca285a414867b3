// libFuzzer target: any bytes as a footstep file; too short a file throws SystemError.
#include "QXAlpha/Field/Files/QXWalkSounds.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Files/FieldFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzFile("Walk/0001.wlk", a_pData, a_nSize);
    try {
        const QXWalkSounds sounds = QXWalkSounds::Load(1);
        volatile int32_t nLast = sounds.Sound[QX_FLOOR_KIND_COUNT - 1][QX_WALK_ENTRY_COUNT - 1];
        (void)nLast;
    } catch (const SystemError&) {}
    return 0;
}
