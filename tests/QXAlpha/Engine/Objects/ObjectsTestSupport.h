// The object manager on the recording renderer, over a fresh work root: g_pOM with the media
// kinds' tables sized as at engine start-up, and writers of the media files by number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

class ObjectsTest : public FileLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "SED/%04d.sed" and "SMD/%04d.smd" with header words 1000 + n and 2000 + n, a block of
    // n + i and the given sample data.
    void WriteSound(int32_t a_nID, const std::vector<uint8_t>& a_Data);
    void WriteMusic(int32_t a_nID, const std::vector<uint8_t>& a_Data);
    // "Txrs/%04d.txr" holding a 24-bit BMP of the pattern picture.
    void WriteTexture(int32_t a_nID, int32_t a_nWidth = 8, int32_t a_nHeight = 8);

    RecordingOrvel m_Orvel;
};

// The pattern picture as a BMP file's bytes.
std::vector<uint8_t> PatternBmp(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth = 24);
