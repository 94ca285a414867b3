/*
 * Fills a dealer's object records with placed sounds and runs a sound system on a recording layer,
 * so that tests can count the calls a rule makes. SetUp adds the sound table and the system to the
 * field stage; tests then write sound files, set records and read the log through CountCalls.
 * TearDown undoes this in reverse order, before the stage itself goes.
 */
#include "tests/QXAlpha/Field/Play/FieldSoundTestSupport.h"

#include <array>
#include <cstdio>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

void SoundFldDealer::SetObjects(const std::vector<PlacedSound>& a_Sounds, int32_t a_nOtherID)
{
    // An id of -1 means no extra record; otherwise it comes last, so two sounds and an extra make
    // three, with the extra at index 2.
    const int32_t nCount = static_cast<int32_t>(a_Sounds.size()) + (a_nOtherID != -1 ? 1 : 0);
    m_FldInfo.pObj = std::make_unique<QXFldObjInfo[]>(static_cast<size_t>(nCount));
    m_FldInfo.nObj = nCount;
    for (size_t i = 0; i < a_Sounds.size(); ++i) {
        QXFldObjInfo& rObj = m_FldInfo.pObj[i];
        const PlacedSound& rSound = a_Sounds[i];
        rObj.ID = rSound.nID;
        rObj.FileID = rSound.nSound;
        rObj.Kind = QXFOT_SOUND;
        rObj.Pos = rSound.vPos;
        rObj.Rot = rSound.vRot;
        rObj.Block[0] = rSound.nPositional;
        rObj.Block[1] = rSound.nRepeat;
        rObj.Block[2] = rSound.nEnabled;
    }
    if (a_nOtherID != -1) {
        QXFldObjInfo& rObj = m_FldInfo.pObj[nCount - 1];
        rObj.ID = a_nOtherID;
        rObj.Kind = QXFOT_NONE;
    }
}

void FieldSoundTest::SetUp()
{
    FieldStageTest::SetUp();
    g_pOM->InitObjSlotSnd(QXKIND_SND, 100);
    UseRecordingSoundLayer();
    g_Fake = RecordingSoundLayer{};
    ASSERT_EQ(m_pSystem->Init(0), 1);
    g_pSoundSystem = m_pSystem.get();
    // Init's own calls are dropped, so counts start from zero.
    g_Fake.Log.clear();
}

void FieldSoundTest::TearDown()
{
    // Shut down while the recording layer is still in place, so that its calls do not reach the
    // real one.
    m_pSystem->Shutdown();
    g_pSoundSystem = nullptr;
    UseRealSoundLayer();
    if (g_pOM != nullptr && g_pOM->ObjSlotSnd()->IsInitialized())
        g_pOM->DestroyObjSlotSnd();
    FieldStageTest::TearDown();
}

void FieldSoundTest::WriteSound(int32_t a_nID)
{
    std::array<uint8_t, 40> block{};
    const std::vector<uint8_t> wave = datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050);
    char szName[32];
    std::snprintf(szName, sizeof(szName), "SED/%04d.sed", a_nID);
    WriteLoose(Work(), szName, datagen::MakeSoundResource(1000u, 2000u, block, wave));
}

size_t FieldSoundTest::CountCalls(const std::string& a_strCall)
{
    return g_Fake.Calls(a_strCall).size();
}
