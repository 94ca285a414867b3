// libFuzzer target: any bytes as a field's plan block, loaded into the field event object of a
// field and run for up to 64 ticks as the dealer runs it, its screen's curtains with it. The field:
// a level without ground or decorations, region 2, a party of characters 0 and 1 and no characters
// standing in it, no object records, the screen's four curtains; in its data, colour tables 0 to 9
// and lip-sync file 1. A refused block (SystemError) is a valid outcome; so are the ways a command
// ends the game: a failed precondition (a character or object the field lacks), a data file that
// is missing (SystemError) and a critical error. Anything else, or a run that does not end its
// ticks, is a finding.
#include <array>
#include <cstring>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FuzzInput.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/LipSyncWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int kTicks = 64;
constexpr int32_t kColorTables = 10;

class FuzzDealer : public QXFldDealer {
public:
    FuzzDealer() : QXFldDealer(nullptr, nullptr, -1)
    {
        m_pRemote = std::make_unique<QXGameObj2>(nullptr, 9);
        // The commands on decorations and sprites look for theirs in the level.
        m_pLevel = new QXFLevel(-1, this, m_pRemote.get(), QXOID_FLEVEL);
        m_pFadeIn = new QXFadeInCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        m_pFadeOut = new QXFadeOutCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        m_pFadeInCurtain = new QXFadeInCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        m_pFadeOutCurtain = new QXFadeOutCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        QXFadeCurtain* const curtains[] = {m_pFadeIn, m_pFadeOut, m_pFadeInCurtain, m_pFadeOutCurtain};
        for (QXFadeCurtain* pCurtain : curtains)
            pCurtain->SetHideTime(-1);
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
    // One tick: the event object and its timers, then the screen.
    void Tick()
    {
        m_pFldEvent->Process();
        m_pFldEvent->TickTimers();
        m_pScreen->ProcessTree();
    }
    QXFldEvent* m_pFldEvent;

private:
    // The interface the curtains are shown on.
    std::unique_ptr<QXGameObj2> m_pScreen = std::make_unique<QXGameObj2>(nullptr, 1);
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
    datagen::WriteDataFile(FuzzRoot(), datagen::LIP_SYNC_FILE, 1, datagen::EncodeLipSync({{0, 2}, {4, 100}, {8, 1}}));
    std::array<datagen::ColorEntry, 8> colors{};
    colors[0].Color = {40, 20, 10};
    for (int32_t nTable = 0; nTable < kColorTables; ++nTable)
        datagen::WriteDataFile(FuzzRoot(), datagen::WINDI_DATA_FILE, nTable, datagen::EncodeWinDiData(colors));
    FuzzCatchCriticalErrors();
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
        pEvent->StartTimer(0);
        try {
            for (int i = 0; i < kTicks; ++i)
                dealer.Tick();
        } catch (const AssertionFailedException&) {
        } catch (const SystemError&) {
        } catch (const FuzzCriticalError&) {}
    }
    DropNextJob();
    pEvent->Destroy();
    return 0;
}
