// libFuzzer target: any bytes as a field's plan block, loaded into the field event object of a
// field with one region, a party and no characters, and run for up to 64 ticks as the dealer runs
// it. A refused block (SystemError) is a valid outcome; so is a failed precondition of a command
// (a character or object the field lacks), which ends the run as it would end the game. Anything
// else, or a run that does not end its ticks, is a finding.
#include <cstring>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FuzzInput.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

namespace {

constexpr int kTicks = 64;
// Ends the game by design when its character is no member; never run here.
constexpr int32_t kEndsTheGame = 809;

class FuzzDealer : public QXFldDealer {
public:
    FuzzDealer() : QXFldDealer(nullptr, nullptr, -1)
    {
        m_pRemote = std::make_unique<QXGameObj2>(nullptr, 9);
        m_FldInfo.nRegion = 1;
        m_FldInfo.pRegion = std::make_unique<QXFldRegion[]>(1);
        m_FldInfo.pRegion[0].ID = 2;
        m_Party.m_nActor = 2;
        for (int32_t& nMember : m_Party.m_ActorID)
            nMember = -1;
        m_Party.m_ActorID[0] = 0;
        m_Party.m_ActorID[1] = 1;
        m_Party.m_FldPlayActor = 0;
        m_Party.m_BtlActor[0] = 0;
        m_Party.m_BtlActor[1] = 1;
        m_Party.m_BtlActor[2] = m_Party.m_BtlActor[3] = -1;
        m_pEvent = m_pFldEvent = new QXFldEvent(this, m_pRemote.get(), QXOID_FLDEVENT);
        m_pFldEvent->Create(2000, 150, 10);
    }
    QXFldEvent* m_pFldEvent;
};

void SetUpOnce()
{
    static std::unique_ptr<QXDataManager> pDM;
    static std::unique_ptr<QXEvent> pGlobal;
    if (pDM != nullptr)
        return;
    std::vector<datagen::Character> characters;
    for (const int32_t nID : {0, 1, 2, 3}) {
        datagen::Character chr;
        chr.nID = nID;
        chr.strName = "Chr";
        characters.push_back(chr);
    }
    datagen::WriteDataFile(FuzzRoot(), datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
    pDM = std::make_unique<QXDataManager>();
    g_pDM = pDM.get();
    pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
    pGlobal->Create(2000, 0, 0);
    g_pEvent = pGlobal.get();
}

void DropNextJob()
{
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nValue, &pParam);
    if (nJob == 31)
        delete static_cast<QXFieldParam*>(pParam);
    else if (nJob == 41)
        delete static_cast<QXBattleParam*>(pParam);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    SetUpOnce();
    WriteFuzzInput("fuzz.pln", a_pData, a_nSize);
    FuzzDealer dealer;
    QXFldEvent* pEvent = dealer.m_pFldEvent;
    CFILE* pFile = Cfopen("fuzz.pln", "rb");
    const bool bLoaded = FuzzRead([&] { pEvent->LoadPlans(pFile); });
    Cfclose(pFile);
    if (bLoaded && pEvent->GetPlanCount() > 0) {
        for (int32_t p = 0; p < pEvent->GetPlanCount(); ++p) {
            QXEventPlan* pPlan = pEvent->GetPlan(p);
            for (int32_t c = 0; c < pPlan->nThen; ++c) {
                if (pPlan->pThen[c].nKind == kEndsTheGame)
                    pPlan->pThen[c].nKind = -kEndsTheGame;
            }
        }
        pEvent->StartTimer(0);
        FuzzRead<AssertionFailedException>([&] {
            for (int i = 0; i < kTicks; ++i) {
                pEvent->Process();
                pEvent->TickTimers();
            }
        });
    }
    DropNextJob();
    pEvent->Destroy();
    return 0;
}
