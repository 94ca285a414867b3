// A colour table ("WinDiData\%04d.wdi"): eight entries of a flag and a colour.
#pragma once

#include <cstdint>

#include "orvel/Math/ORVVector.h"

constexpr int QX_WINDI_ENTRIES = 8;

struct QXWinDiData {
    // Reads the file; a missing file is a critical error.
    void Load(int32_t a_nNumber);
    // The entry's colour bytes in file order, each times 1/256.
    ORVVector3 GetColor(int32_t a_nIndex) const;
    // The entry's three colour bytes.
    uint8_t* GetEntry(int32_t a_nIndex);

    uint8_t m_Flag[QX_WINDI_ENTRIES];
    uint8_t m_Color[QX_WINDI_ENTRIES][3];
};
