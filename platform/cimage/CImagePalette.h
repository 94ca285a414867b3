// The palette of a picture of 8 bits per pixel or less: up to 256 colours, each red, green, blue.
#pragma once

#include <cstdint>
#include <vector>

class CImagePalette {
public:
    explicit CImagePalette(int a_nSize = 256);

    int GetSize() const { return static_cast<int>(m_Entries.size()); }
    // False (and the outputs untouched) for an index outside the palette.
    bool GetRGB(int a_nIndex, uint8_t* a_pRed, uint8_t* a_pGreen, uint8_t* a_pBlue) const;
    bool SetRGB(int a_nIndex, uint8_t a_nRed, uint8_t a_nGreen, uint8_t a_nBlue);

private:
    struct Entry {
        uint8_t r, g, b;
    };
    std::vector<Entry> m_Entries;
};
