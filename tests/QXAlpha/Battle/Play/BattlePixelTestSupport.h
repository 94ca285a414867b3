// The battle's interface drawn by the Direct3D driver's renderer object: a controller set up by hand
// over a level without map, battle characters of the given records wearing a plain box in every
// costume, the battle's screens and fonts, the data manager and the window system.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

class BattlePixelTest : public D3DOrvelTest {
protected:
    // The characters of the character file, on a client of that size.
    BattlePixelTest(int a_nWidth, int a_nHeight, std::vector<datagen::Character> a_Characters)
        : D3DOrvelTest(a_nWidth, a_nHeight), m_Characters(std::move(a_Characters))
    {}

    void SetUp() override;
    void TearDown() override;
    // Screens and tables written over the battle's own before the file layer opens them.
    virtual void WriteData() {}
    // A party character of the record in the serial's slot.
    QXBChr* MakeChr(int32_t a_nChrID, int32_t a_nSerial);

    static constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)

    TempDir m_Temp;
    std::vector<datagen::Character> m_Characters;
    std::unique_ptr<QXDataManager> m_pDM;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<TestBattleDealer> m_pBattle;
    ORVCreateInfo m_SavedInfo{};
};
