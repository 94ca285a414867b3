// libFuzzer target: any bytes as a sprite-set file. The whole set is read, then each of the first
// acts alone and played by a sprite for a few ticks, drawing on the recording renderer. A read
// either gives a set whose frames and acts agree (every decoded pixel is touched) or ends in the
// game's critical error (caught here instead of ending the process) or the file layer's
// SystemError; a sprite may also refuse a frame larger than every texture slot. Anything else (a
// crash, a sanitizer report, another exception or assertion, a leaked renderer object) is a finding.
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/Sprites/QXSprite.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"

namespace {

RecordingOrvel& Renderer()
{
    static RecordingOrvel renderer;
    gOrvel = &renderer;
    if (g_pOM == nullptr) {
        FuzzCatchCriticalErrors();
        CreateObjManager(nullptr);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 64);
        g_pOM->CreateTSlotBuffer(512, 512, 256, 256);
    }
    return renderer;
}

unsigned Touch(const QXObs2Obj& a_rObs)
{
    unsigned nSum = 0;
    for (const QXObs2Spr& spr : a_rObs.pSpr)
        for (size_t f = 0; f < spr.pFrame.size(); ++f) {
            const QXObs2Frame& frame = spr.pFrame[f];
            if (!spr.pbLoaded[f] || frame.pPixels == nullptr)
                continue;
            const size_t nPixels = static_cast<size_t>(frame.nWidth) * static_cast<size_t>(frame.nHeight);
            nSum += frame.pPixels[0] + frame.pPixels[nPixels - 1];
        }
    for (const QXObs2Act& act : a_rObs.pAct)
        for (int16_t j = 0; act.bLoaded && j < act.nImg; ++j) {
            const auto nSlot = static_cast<size_t>(act.pActSlot[static_cast<size_t>(j)]);
            const auto nFrame = static_cast<size_t>(act.pActImg[static_cast<size_t>(j)]);
            FuzzRequire(nSlot < a_rObs.pSpr.size() && nFrame < a_rObs.pSpr[nSlot].pFrame.size());
            nSum += a_rObs.pSpr[nSlot].pbLoaded[nFrame];
        }
    return nSum;
}

// One try: a fresh sprite-set table, then either the whole set or a sprite playing one act.
unsigned Run(int32_t a_nAct)
{
    unsigned nSum = 0;
    g_pOM->InitObjSlotObs2(QXKIND_OBS2, 4);
    try {
        FuzzRead([&] {
            if (a_nAct < 0) {
                QXObs2Obj* pObs = g_pOM->CreateObs2Obj(1, 1, -1, 0);
                nSum += Touch(*pObs);
                g_pOM->ReleaseObs2Obj(pObs, -1);
            } else {
                QXSprite sprite(0, 100, 0, 100, 1, nullptr);
                sprite.SetFile(1, a_nAct);
                for (int t = 0; t < 24; ++t) {
                    sprite.Process();
                    sprite.Draw();
                    ORVClearRender();
                }
                if (sprite.m_pObs2Obj != nullptr)
                    nSum += Touch(*sprite.m_pObs2Obj);
            }
        });
    } catch (const FuzzCriticalError&) {
    } catch (const AssertionFailedException& e) {
        if (e.GetExpression() != "m_pSlot != NULL")
            throw;
    }
    g_pOM->DestroyObjSlotObs2();
    return nSum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("Obs/0001.obs", a_pData, a_nSize);
    RecordingOrvel& renderer = Renderer();
    volatile unsigned nSink = 0;
    for (int32_t nAct : {-1, 0, 1})
        nSink = nSink + Run(nAct);
    FuzzRequire(renderer.LiveTextures() == 2);  // the two atlases
    renderer.ClearCalls();
    return 0;
}
