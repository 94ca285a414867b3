/*
 * Builds small sprite sets in memory, encodes them into data files under the test's temporary
 * root, and sets up the global state needed to load and draw them. SetUp must run before Write's
 * files can be loaded, because it points the file layer at that root and creates the manager.
 * TearDown undoes the globals, so one test's manager and renderer don't leak into the next.
 */
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tools/datagen/lib/Base/DataGen.h"

std::uint32_t TestColor(int a_nIndex)
{
    const auto i = static_cast<std::uint32_t>(a_nIndex);
    // Red sits in the low byte: index 10 gives 0xFF05F50A. Index 0, the key, has alpha 0.
    return (a_nIndex == 0 ? 0u : 0xFF000000u) | (i / 2) << 16 | (255 - i) << 8 | i;
}

std::vector<std::uint8_t> TestIndices(int a_nWidth, int a_nHeight, int a_nSeed)
{
    std::vector<std::uint8_t> indices(static_cast<size_t>(a_nWidth * a_nHeight));
    // The remainder plus one stays within 1 to 250, so no pixel becomes transparent. Seed 1 starts
    // 38, 49, 60.
    for (size_t p = 0; p < indices.size(); ++p)
        indices[p] = static_cast<std::uint8_t>(1 + (a_nSeed * 37 + p * 11) % 250);
    return indices;
}

datagen::ObsSet TestSet()
{
    datagen::ObsSet set;
    set.nSprMax = 2;
    set.nActMax = 2;
    datagen::ObsSprite spr;
    spr.nSlot = 1;
    spr.nFrameMax = 4;
    spr.nKey = 0;
    for (int i = 0; i < 256; ++i) {
        spr.Palette[3 * i] = static_cast<std::uint8_t>(i);
        spr.Palette[3 * i + 1] = static_cast<std::uint8_t>(255 - i);
        spr.Palette[3 * i + 2] = static_cast<std::uint8_t>(i / 2);
    }
    spr.Frames.push_back(datagen::MakeObsFrame(0, 2, 2, TestIndices(2, 2, 0), 1, 2));
    spr.Frames.push_back(datagen::MakeObsFrame(1, 4, 3, TestIndices(4, 3, 1), -3, 4));
    // Has a size but no pixel data, unlike a frame number that is absent altogether.
    datagen::ObsFrame empty;
    empty.nNumber = 2;
    empty.nWidth = 5;
    empty.nHeight = 5;
    spr.Frames.push_back(empty);
    spr.Frames.push_back(datagen::MakeObsFrame(3, 1, 1, TestIndices(1, 1, 3)));
    set.Sprites.push_back(spr);

    datagen::ObsAct act0;
    act0.nNumber = 0;
    act0.nLength = 10;
    act0.Frames = {{1, 0}, {1, 1}};
    act0.Start = {datagen::MakeObsEvent(0, 0, {1, 0})};
    act0.Timed = {datagen::MakeObsEvent(0, 0, {1, 0}), datagen::MakeObsEvent(0, 5, {1, 1})};
    datagen::ObsAct act2;
    act2.nNumber = 2;
    act2.nLength = 3;
    act2.Frames = {{1, 1}, {1, 3}};
    act2.Timed = {datagen::MakeObsEvent(0, 0, {1, 3}), datagen::MakeObsEvent(0, 2, {1, 1})};
    set.Acts = {act0, act2};
    return set;
}

void SpriteTest::SetUp()
{
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    ORVSetRoots("", m_Temp.Path().c_str());
    gOrvel = &m_Orvel;
    ORVClearRender();
    CreateObjManager(nullptr);
    // The table and atlases belong to the manager, and the recording renderer must already be in
    // place when the atlases are made.
    g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
    g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
    g_pOM->CreateTSlotBuffer(256, 256, 64, 64);
}

void SpriteTest::TearDown()
{
    // A test may have destroyed the manager itself. Sets go before the atlases, and both before
    // the renderer is unset.
    if (g_pOM != nullptr) {
        g_pOM->DestroyObjSlotObs2();
        g_pOM->ReleaseTSlotBuffers();
    }
    DestroyObjManager();
    ORVClearRender();
    gOrvel = nullptr;
    ORVSetRoots("", "");
    m_pBoxes.reset();
}

void SpriteTest::Write(int a_nID, const datagen::ObsSet& a_Set)
{
    WriteBytes(a_nID, datagen::EncodeObs(a_Set));
}

void SpriteTest::WriteBytes(int a_nID, const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteDataFile(m_Temp.Path(), datagen::OBS_FILE, a_nID, a_Bytes);
}

std::uint32_t SpriteTest::Holders(int a_nID) const
{
    QXObjSlot<QXObs2Obj>* pTable = g_pOM->ObjSlotObs2();
    // The reference count is tested first, so an unheld slot's object is never read.
    for (uint32_t i = 0; i < pTable->GetSlotCount(); ++i)
        if (pTable->GetRef(static_cast<int32_t>(i)) > 0 && pTable->SlotObj(static_cast<int32_t>(i))->nKey == a_nID)
            return pTable->GetRef(static_cast<int32_t>(i));
    return 0;
}
