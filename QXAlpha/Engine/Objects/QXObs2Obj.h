// The sprite-set resource (object manager kind 6): the sprites of one "Obs\%04d.obs" file, each a
// 256-colour palette and run-length coded frames, and its acts, each a list of (sprite slot, frame)
// pairs with start events and timed events. Only the frames that loaded acts use are decoded; a
// frame counts the acts that use it and is freed with the last of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One act event: the code says what it does, the tick when (timed events only).
struct QXObs2Event {
    int16_t nTick = 0;
    int16_t nUnused = 0;
    int16_t nCode = 0;
    uint8_t Param[20] = {};
};

// Value a_nIndex (0 to 9) of an event's parameter bytes, read as a signed little-endian 16-bit word.
inline int16_t ObsEventValue(const uint8_t* a_pParam, int a_nIndex)
{
    return static_cast<int16_t>(a_pParam[2 * a_nIndex] | a_pParam[2 * a_nIndex + 1] << 8);
}

// A frame's decoded pixels: width x height colours (bytes red, green, blue, alpha), rows top to
// bottom. Null when not decoded or when the frame has no coded data.
struct QXObs2Frame {
    int16_t nWidth = 0;
    int16_t nHeight = 0;
    int16_t nPitch = 0;
    int16_t nHotX = 0;
    int16_t nHotY = 0;
    std::unique_ptr<uint32_t[]> pPixels;
};

struct QXObs2Spr {
    int16_t nFrame = 0;  // frame slots (highest frame number + 1)
    uint8_t nKey = 0;    // the palette entry drawn transparent
    uint32_t Palette[256] = {};
    std::vector<int32_t> pFrameOffset;  // -1 where the file has no frame
    std::vector<uint8_t> pbLoaded;      // 1 while the frame is decoded
    std::vector<int16_t> pFrameRef;     // acts using the frame
    std::vector<QXObs2Frame> pFrame;
};

struct QXObs2Act {
    int32_t bKeep = 0;
    uint8_t bLoaded = 0;
    int16_t nUser = 0;  // sprites holding the act
    int16_t nLitm = 0;
    std::vector<QXObs2Event> pLitm;  // start events
    int16_t nItm = 0;
    int16_t nLength = 0;            // the last tick
    std::vector<QXObs2Event> pItm;  // timed events, in tick order
    std::vector<int16_t> pActSlot;  // sprite slot per frame of the act
    std::vector<int16_t> pActImg;   // frame number per frame of the act
    int16_t nImg = 0;
};

struct QXObs2Obj {
    int32_t nKey = 0;
    int32_t bKeep = 0;  // some act was loaded to be kept: the set outlives its acts
    int32_t nLoadedAct = 0;
    int32_t nHolder = 0;
    int16_t nSpr = 0;                 // sprite slots
    int16_t nAct = 0;                 // act slots
    std::vector<int32_t> pSprOffset;  // -1 for slots without a block
    std::vector<int32_t> pActOffset;  // -1 for acts without a block
    std::vector<QXObs2Spr> pSpr;
    std::vector<QXObs2Act> pAct;
};

// 256 colours from a 768-byte palette: byte 0 in bits 0-7, 1 in 8-15, 2 in 16-23, alpha 255 except
// 0 for the key index. Nothing for a null palette.
void BuildPalette32(uint32_t* a_pOut, const uint8_t* a_pPalette, uint8_t a_nKey);

// Decodes a_nRun runs of a_nSize coded bytes into a new width x height buffer (zero where no run
// writes). Skips count on a surface a_nPitch wide; the row gap is dropped at every row end. Null
// when a run would write past the frame or read past the coded bytes, or the size is not positive.
std::unique_ptr<uint32_t[]> DecodeRleSprite(const uint8_t* a_pData, uint32_t a_nSize, int32_t a_nWidth,
                                            int32_t a_nHeight, int32_t a_nPitch, int16_t a_nRun, uint8_t a_nKey,
                                            const uint32_t* a_pPalette);
