// libFuzzer target: any bytes as an effect script. A SystemError is a valid outcome. A loaded
// script keeps its rows within the file; one without models or camera paths (which would need the
// object manager) then runs for a few ticks for a controller whose target kinds name nobody, with
// the battle screen's curtains (colour tables 0 to 9 exist), where a failed precondition of a
// command, a missing data file and a critical error are valid ends too. Deleting it leaves no
// player listed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXAffectMovieHold.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "tests/support/FuzzInput.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kColorTables = 10;

class FuzzDealer : public QXDealer, public QXAffectDealerLink {
public:
    // The curtains are children of the dealer, so that they run with its tree.
    FuzzDealer() : QXDealer(nullptr, nullptr, -1), m_Level(-1, this, nullptr, QXOID_FLEVEL)
    {
        m_Curtains.pFadeIn = new QXFadeInCurtain(this, QXOID_FADE_CURTAIN);
        m_Curtains.pFadeOut = new QXFadeOutCurtain(this, QXOID_FADE_CURTAIN);
        m_Curtains.pFadeInCurtain = new QXFadeInCurtain(this, QXOID_FADE_CURTAIN);
        m_Curtains.pFadeOutCurtain = new QXFadeOutCurtain(this, QXOID_FADE_CURTAIN);
        QXFadeCurtain* const curtains[] = {m_Curtains.pFadeIn, m_Curtains.pFadeOut, m_Curtains.pFadeInCurtain,
                                           m_Curtains.pFadeOutCurtain};
        for (QXFadeCurtain* pCurtain : curtains)
            pCurtain->SetHideTime(-1);
    }

    int32_t GetTargets(int32_t a_nKind, QXBChr**, int32_t) override { return a_nKind == QXBAT_NONE ? 0 : -1; }
    void AddAffect(QXBtlAffect* a_pAffect) override { m_List.push_back(a_pAffect); }
    // As the controller: a player no longer listed stays so.
    void RemoveAffect(QXBtlAffect* a_pAffect) override
    {
        const auto it = std::find(m_List.begin(), m_List.end(), a_pAffect);
        if (it != m_List.end())
            m_List.erase(it);
    }
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override
    {
        return std::find(m_List.begin(), m_List.end(), a_pAffect) == m_List.end() ? 1 : 0;
    }
    QXBLevel* GetBattleLevel() override { return &m_Level; }
    QXObserver* GetObserver() override { return nullptr; }
    QXFadeInCurtain* GetFadeIn() override { return m_Curtains.pFadeIn; }
    QXFadeOutCurtain* GetFadeOut() override { return m_Curtains.pFadeOut; }
    QXFadeInCurtain* GetFadeInCurtain() override { return m_Curtains.pFadeInCurtain; }
    QXFadeOutCurtain* GetFadeOutCurtain() override { return m_Curtains.pFadeOutCurtain; }
    QXGameObj2* GetMovieLayer() override { return nullptr; }
    float GetOverlayDepth() override { return 0.0f; }
    // As the controller: the scene stops while a movie plays.
    void BeginMovie(QXBtlAffect* a_pAffect) override
    {
        m_MovieHold.Begin(a_pAffect);
        SetDisableCount(-1);
    }
    void EndMovie(QXBtlAffect* a_pAffect) override
    {
        if (m_MovieHold.End(a_pAffect))
            SetDisableCount(0);
    }

    bool IsEmpty() const { return m_List.empty(); }

private:
    QXBLevel m_Level;
    std::vector<QXBtlAffect*> m_List;
    QXAffectMovieHold m_MovieHold;
    QXEventCurtains m_Curtains{};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::array<datagen::ColorEntry, 8> colors{};
    colors[0].Color = {128, 64, 32};
    for (int32_t nTable = 0; nTable < kColorTables; ++nTable)
        datagen::WriteDataFile(FuzzRoot(), datagen::WINDI_DATA_FILE, nTable, datagen::EncodeWinDiData(colors));
    FuzzCatchCriticalErrors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("EffScr/0001.efs", a_pData, a_nSize);

    FuzzDealer dealer;
    auto* pAffect = new QXBtlAffect(&dealer, &dealer, QXOID_BTLAFFECT);
    dealer.AddAffect(pAffect);
    if (FuzzRead([&] { pAffect->Load(1); })) {
        uint64_t nRows = 0;
        for (int nTable = 1; nTable <= 6; ++nTable)
            nRows += 8 * static_cast<uint64_t>(pAffect->GetObjCount(nTable));
        nRows += 28 * static_cast<uint64_t>(pAffect->GetLocationCount());
        FuzzRequire(nRows <= a_nSize);
        if (pAffect->GetObjCount(2) == 0 && pAffect->GetObjCount(6) == 0 && pAffect->GetPlanCount() > 0) {
            try {
                FuzzRead<Exception>([&] {
                    pAffect->Bind(nullptr, dealer.GetBattleLevel());
                    FuzzRequire(pAffect->CreateObjects() == 1);
                    pAffect->Enable();
                    for (int i = 0; i < 32 && dealer.IsAffectDone(pAffect) == 0; ++i) {
                        dealer.ProcessTree();
                        pAffect->TickTimers();
                    }
                });
            } catch (const FuzzCriticalError&) {}
        }
    }
    delete pAffect;
    FuzzRequire(dealer.IsEmpty());
    return 0;
}
