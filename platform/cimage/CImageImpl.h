// One picture in the form of a device-independent bitmap, and the base of the per-format
// implementations (BMP, JPEG, GIF, TGA) that read and write it.
//
// Rows are stored from the bottom row upward, each padded to a multiple of 4 bytes (GetEffWidth).
// Pixels of 8 bits or less are palette indices; 16 bits are 5-5-5 (or the stored colour masks);
// 24 bits blue, green, red; 32 bits blue, green, red, alpha. A picture of 8 bits or less has a
// palette.
//
// Create refuses sizes no picture of the game comes near (a side above CIMAGE_MAX_SIDE, a pixel
// block above CIMAGE_MAX_BYTES), so a damaged header cannot ask for gigabytes.
//
// The engine file handle CFILE belongs to the engine: the implementations that read and write it
// live there (orvel/Pictures); here those operations only report failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cimage/CImagePalette.h"

struct CFILE;

constexpr int32_t CIMAGE_MAX_SIDE = 16384;
constexpr uint64_t CIMAGE_MAX_BYTES = 64u << 20;

// Picture type codes, also the type word of texture and background files.
enum {
    CXIMAGE_FORMAT_UNKNOWN = -1,
    CXIMAGE_FORMAT_BMP = 0,
    CXIMAGE_FORMAT_JPG = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_XPM = 3,
    CXIMAGE_FORMAT_PNG = 4,
    CXIMAGE_FORMAT_TGA = 5,
};

class CImageImpl {
public:
    explicit CImageImpl(int a_nType) : m_nType(a_nType) {}
    virtual ~CImageImpl();
    CImageImpl(const CImageImpl&) = delete;
    CImageImpl& operator=(const CImageImpl&) = delete;

    // Per-format operations: 1 on success, 0 otherwise.
    virtual int ReadFile(CFILE* fp);
    virtual int SaveFile(CFILE* fp);
    virtual int ReadFile(const char* imageFileName);
    virtual int SaveFile(const char* imageFileName);
    // True when the format has a writer.
    virtual bool CanSave() const { return false; }

    // A new picture with every pixel 0, and a palette of 2^depth entries for 8 bits or less.
    // False (and no picture) for a size above the limits or a depth other than 1, 4, 8, 16, 24, 32.
    bool Create(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth);
    void Clear();
    // Moves the other implementation's picture, palette and masks into this one.
    void TakeOver(CImageImpl& a_Other);

    // Bytes of one stored row of a picture of that width and depth, or 0 when it would be absurd.
    static uint64_t RowBytes(int64_t a_nWidth, int a_nDepth);

    bool HasImage() const { return !m_Pixels.empty(); }
    int GetType() const { return m_nType; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int GetDepth() const { return m_nDepth; }
    uint32_t GetEffWidth() const { return m_nEffWidth; }
    uint8_t* GetRawImage() { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    const uint8_t* GetRawImage() const { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }
    uint32_t GetImageSize() const { return static_cast<uint32_t>(m_Pixels.size()); }
    // Stored row y (0 is the bottom row).
    uint8_t* GetRow(int32_t a_nY) { return m_Pixels.data() + static_cast<size_t>(a_nY) * m_nEffWidth; }
    const uint8_t* GetRow(int32_t a_nY) const { return m_Pixels.data() + static_cast<size_t>(a_nY) * m_nEffWidth; }

    CImagePalette* GetPalette() const { return m_pPalette.get(); }
    void SetPalette(std::unique_ptr<CImagePalette> a_pPalette) { m_pPalette = std::move(a_pPalette); }
    // The colour masks of a 16- or 32-bit bit-field picture (red, green, blue), or null.
    const uint32_t* GetMasks() const { return m_bMasks ? m_Masks : nullptr; }
    void SetMasks(const uint32_t a_Masks[3]);

    // The colour of pixel (x, y), y counted from the bottom row; false outside the picture or for
    // an index outside the palette.
    bool GetPixelRGB(int32_t a_nX, int32_t a_nY, uint8_t* a_pRed, uint8_t* a_pGreen, uint8_t* a_pBlue) const;

    // The last decoder message (a library's error or warning text), "" when there was none.
    const std::string& GetLastMessage() const { return m_strLastMessage; }
    void SetLastMessage(std::string a_strMessage) { m_strLastMessage = std::move(a_strMessage); }

private:
    int m_nType;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int m_nDepth = 0;
    uint32_t m_nEffWidth = 0;
    std::vector<uint8_t> m_Pixels;
    std::unique_ptr<CImagePalette> m_pPalette;
    uint32_t m_Masks[3] = {0, 0, 0};
    bool m_bMasks = false;
    std::string m_strLastMessage;
};
