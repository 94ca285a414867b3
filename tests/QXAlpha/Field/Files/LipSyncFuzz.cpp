// libFuzzer target: any bytes as a lip-sync file; a count that does not fit throws SystemError.
#include "QXAlpha/Field/Files/QXLipSync.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Files/FieldFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzFile("LS/0001.lsn", a_pData, a_nSize);
    try {
        const QXLipSync lipSync = QXLipSync::Load(1);
        volatile uint32_t nSum = 0;
        for (const QXLipSyncKey& key : lipSync.Keys)
            nSum = nSum + static_cast<uint32_t>(key.nFrame);
    } catch (const SystemError&) {}
    return 0;
}
