// libFuzzer target: any bytes as an effect script. A SystemError is a valid outcome. A loaded
// script keeps its rows within the file; one without models or camera paths (which would need the
// object manager) then runs for a few ticks for a controller whose target kinds name nobody, where
// a failed precondition of a command is a valid end too. Deleting it leaves no player listed.
#include <algorithm>
#include <vector>

#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXAffectMovieHold.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "platform/win32/Win32MessageBox.h"
#include "tests/support/FuzzInput.h"

namespace {

class FuzzDealer : public QXDealer, public QXAffectDealerLink {
public:
    FuzzDealer() : QXDealer(nullptr, nullptr, -1), m_Level(-1, this, nullptr, QXOID_FLEVEL) {}

    int32_t GetTargets(int32_t a_nKind, QXBChr**, int32_t) override { return a_nKind == QXBAT_NONE ? 0 : -1; }
    void AddAffect(QXBtlAffect* a_pAffect) override { m_List.push_back(a_pAffect); }
    void RemoveAffect(QXBtlAffect* a_pAffect) override
    {
        const auto it = std::find(m_List.begin(), m_List.end(), a_pAffect);
        FuzzRequire(it != m_List.end());
        m_List.erase(it);
    }
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override
    {
        return std::find(m_List.begin(), m_List.end(), a_pAffect) == m_List.end() ? 1 : 0;
    }
    QXBLevel* GetBattleLevel() override { return &m_Level; }
    QXObserver* GetObserver() override { return nullptr; }
    QXFadeInCurtain* GetFadeIn() override { return nullptr; }
    QXFadeOutCurtain* GetFadeOut() override { return nullptr; }
    QXFadeInCurtain* GetFadeInCurtain() override { return nullptr; }
    QXFadeOutCurtain* GetFadeOutCurtain() override { return nullptr; }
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
};

int SilentBox(const char*, const char*, uint32_t)
{
    return IDOK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("EffScr/0001.efs", a_pData, a_nSize);
    SetMessageBoxSink(SilentBox);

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
            FuzzRead<Exception>([&] {
                pAffect->Bind(nullptr, dealer.GetBattleLevel());
                FuzzRequire(pAffect->CreateObjects() == 1);
                pAffect->Enable();
                for (int i = 0; i < 32 && dealer.IsAffectDone(pAffect) == 0; ++i) {
                    dealer.ProcessTree();
                    pAffect->TickTimers();
                }
            });
        }
    }
    delete pAffect;
    FuzzRequire(dealer.IsEmpty());
    return 0;
}
