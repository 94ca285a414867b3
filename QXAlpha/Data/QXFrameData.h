// A screen definition ("FrameData\%04d.fdi"): the name, size and decorations from which the UI
// toolkit builds a frame.
#pragma once

#include <cstdint>

constexpr const char* QX_FRAME_DATA_FILE = "FrameData\\%04d.fdi";
constexpr int QX_FRAME_DECORATIONS = 15;
constexpr int QX_FRAME_DECORATION_WORDS = 10;

struct QXFrameSize {
    int32_t sx;
    int32_t sy;
};

// One decoration; word 5 is its kind, the frame builder reads the rest.
struct QXFrameDecoration {
    uint8_t byUsed;  // 1 when the entry is used
    uint8_t byData;
    int32_t nWord[QX_FRAME_DECORATION_WORDS];
};

struct QXFrameLayout {
    char szName[129];  // 128 bytes of text and an end that is always there
    uint8_t byData;
    QXFrameSize Size;
    QXFrameSize Size2;
    QXFrameDecoration Deco[QX_FRAME_DECORATIONS];
};

class QXFrameDataBase {
public:
    virtual ~QXFrameDataBase() = default;
};

class QXFrameData : public QXFrameDataBase {
public:
    // Reads "FrameData\%04d.fdi"; a missing file is a critical error.
    void Load(int32_t a_nNumber);
    // The layout block; unset until Load.
    QXFrameLayout* GetLayout() { return &m_Layout; }

private:
    QXFrameLayout m_Layout;
};
