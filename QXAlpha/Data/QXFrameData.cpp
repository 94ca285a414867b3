/*
 * Reads one numbered screen definition in its file layout and copies it field by field into the
 * layout block that GetLayout hands out. Decoration words change places on the way, and a second
 * Load overwrites the whole block.
 */
#include "QXAlpha/Data/QXFrameData.h"

#include <cstring>

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataFileRows.h"

namespace {

// Where each stored decoration word goes in memory.
constexpr int kStoredWordOrder[QX_FRAME_DECORATION_WORDS] = {0, 1, 2, 5, 6, 7, 8, 3, 4, 9};

static_assert(QX_FRAME_DECORATIONS == QX_FRAME_DECO_COUNT && QX_FRAME_DECORATION_WORDS == QX_FRAME_DECO_WORDS);

}  // namespace

void QXFrameData::Load(int32_t a_nNumber)
{
    QXFrameDataFile frame;
    {
        QXDataFile file(QX_FRAME_DATA_FILE, a_nNumber);
        file.Read(&frame, sizeof(frame));
    }
    // Zeroing the whole field first leaves an end after a name that fills all its stored bytes.
    std::memset(m_Layout.szName, 0, sizeof(m_Layout.szName));
    std::memcpy(m_Layout.szName, frame.szName, sizeof(frame.szName));
    m_Layout.byData = frame.byData;
    m_Layout.Size = {frame.Size[0], frame.Size[1]};
    m_Layout.Size2 = {frame.Size2[0], frame.Size2[1]};
    for (int i = 0; i < QX_FRAME_DECORATIONS; ++i) {
        QXFrameDecoration& deco = m_Layout.Deco[i];
        deco.byUsed = frame.Deco[i].byUsed;
        deco.byData = frame.Deco[i].byData;
        // Stored word 3 lands in word 5, the decoration's kind, and stored word 7 in word 3.
        for (int k = 0; k < QX_FRAME_DECORATION_WORDS; ++k)
            deco.nWord[kStoredWordOrder[k]] = frame.Deco[i].nWord[k];
    }
}
