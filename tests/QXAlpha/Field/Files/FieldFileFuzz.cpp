// libFuzzer target: any bytes as a field file, with a play book under the number its header names.
// A load either gives a field whose records are all usable or throws SystemError (the event plans
// included); anything else is a finding.
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Files/FieldFuzzSupport.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

#include <cstring>

namespace {

class FuzzEvent : public QXEvent {
public:
    FuzzEvent() : QXEvent(nullptr, nullptr, 6) { Create(16, 8, 8); }
    ~FuzzEvent() override { Destroy(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzFile("Field/0001.fld", a_pData, a_nSize);
    int32_t nBook = 0;
    if (a_nSize >= 12)
        std::memcpy(&nBook, a_pData + 8, 4);
    if (nBook >= 0 && nBook <= 9999) {
        char szName[32];
        std::snprintf(szName, sizeof(szName), "FPB/%04d.fpb", nBook);
        const std::vector<uint8_t> book = datagen::EncodePlayBook({{1, "one"}, {2, "two"}});
        WriteFuzzFile(szName, book.data(), book.size());
    }
    QXFldInfo info;
    FuzzEvent event;
    try {
        QXFldCommon::LoadField(1, &info, (a_nSize & 1) != 0 ? &event : nullptr);
    } catch (const SystemError&) {
        return 0;
    }
    // Every record is there as counted.
    volatile float fSum = 0;
    for (int32_t i = 0; i < info.nActor; ++i)
        fSum = fSum + info.pActor[i].Pos.x;
    for (int32_t i = 0; i < info.nObj; ++i)
        fSum = fSum + static_cast<float>(info.pObj[i].Block[9]);
    for (int32_t i = 0; i < info.nRegion; ++i)
        fSum = fSum + static_cast<float>(info.pRegion[i].Plane[5].Classify({1, 2, 3}));
    for (int32_t i = 0; i < info.nEventCam; ++i)
        fSum = fSum + info.pEventCam[i].pCam[info.pEventCam[i].nSampleCnt].fFar;
    for (int32_t i = 0; i < info.nWaterPlane; ++i) {
        ORVWaterPlane& plane = info.pWaterPlane[i];
        plane.Initialize();
        plane.ProcessTime();
        fSum = fSum + plane.m_ppVertex[plane.m_nRows - 1][plane.m_nCols - 1].z;
    }
    if (info.PlayBook.FindText(1) == nullptr)
        std::abort();
    QXFldCommon::FreeField(&info);
    QXFldCommon::FreeField(&info);
    if (event.GetPlanCount() > 0)
        for (int i = 0; i < 4; ++i)
            event.ProcessPlans();
    return 0;
}
