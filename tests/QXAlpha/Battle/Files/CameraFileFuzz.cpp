// libFuzzer target: any bytes as a camera path file; a bad one throws SystemError, a loaded one
// covers every frame of a play with its samples.
#include <memory>

#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("Camera/0001.cam", a_pData, a_nSize);
    try {
        const std::unique_ptr<QXBtlCameraInfo> pInfo = QXBtlCommon::LoadCamera(1);
        const int32_t nLastKey = pInfo->nFrameCount / pInfo->nFramesPerKey;
        FuzzRequire(nLastKey <= pInfo->nSampleCnt);
        volatile float fLast = pInfo->pCam[nLastKey].fFar;
        (void)fLast;
    } catch (const SystemError&) {}
    return 0;
}
