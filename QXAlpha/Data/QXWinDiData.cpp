/*
 * Reads a numbered colour table and splits its rows into a flag array and a colour array; an
 * entry's colour is then given as a scaled vector or as a pointer.
 */
#include "QXAlpha/Data/QXWinDiData.h"

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataFileRows.h"
#include "platform/pivrel/Exception.h"

static_assert(QX_WINDI_ENTRIES == QX_WINDI_ENTRY_COUNT);

void QXWinDiData::Load(int32_t a_nNumber)
{
    QXWinDiFile table;
    {
        QXDataFile file("WinDiData\\%04d.wdi", a_nNumber);
        file.Read(&table, sizeof(table));
    }
    for (int i = 0; i < QX_WINDI_ENTRIES; ++i) {
        m_Flag[i] = table.Entry[i][0];
        for (int c = 0; c < 3; ++c)
            m_Color[i][c] = table.Entry[i][1 + c];
    }
}

ORVVector3 QXWinDiData::GetColor(int32_t a_nIndex) const
{
    ASSERT(a_nIndex >= 0 && a_nIndex < QX_WINDI_ENTRIES);
    // Byte 255 gives 0.99609375, so a channel stays below 1.0.
    constexpr float kScale = 1.0f / 256.0f;
    const uint8_t* pColor = m_Color[a_nIndex];
    return ORVVector3(pColor[0] * kScale, pColor[1] * kScale, pColor[2] * kScale);
}

uint8_t* QXWinDiData::GetEntry(int32_t a_nIndex)
{
    ASSERT(a_nIndex >= 0 && a_nIndex < QX_WINDI_ENTRIES);
    // Points into the table itself: a write through it changes GetColor's answer.
    return m_Color[a_nIndex];
}
