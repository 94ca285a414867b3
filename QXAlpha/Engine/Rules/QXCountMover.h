// A mover of an integer index over a table of pairs of 16-bit values (frame tables of animated
// pictures and the like). The index walks legs from one end of the table to the other, forward or,
// in ping-pong, back and forth, for a number of runs; the value takes the chosen halves of the record
// at the index.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Rules/QXMover.h"

struct QXCountPair {
    int16_t nFirst;
    int16_t nSecond;
};
static_assert(sizeof(QXCountPair) == 4);

// Where a value component comes from; any other source leaves the component as it is.
enum : int32_t {
    QXCOUNT_SOURCE_FIRST = 1,
    QXCOUNT_SOURCE_SECOND = 2,
};

class QXCountMover : public QXMover {
public:
    QXCountMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    // The index at the end of the leg in the direction of travel.
    int32_t IsDone() override;
    // The acceleration rule, the index moved by the whole part of the step (kept inside the table),
    // and the value taken from the record there.
    void Step() override;
    // Between legs, the next leg set up or, after the last run, the stop.
    void Advance() override;

    // a_pTable (not owned) holds a_nCount records, at least one; the index starts at 0, moving forward.
    void SetParams(int32_t a_nCount, const QXCountPair* a_pTable, float a_fStep, float a_fAcceleration,
                   int32_t a_nFlags, int32_t a_nRuns, int32_t a_bKeepSpeed, int32_t a_bPingPong, int32_t a_nSourceX,
                   int32_t a_nSourceY, int32_t a_nSourceZ);
    int32_t GetIndex() const { return m_nIndex; }
    int32_t GetRunsDone() const { return m_nRunsDone; }
    int32_t GetDirection() const { return m_nDirection; }

protected:
    void NextLeg();
    float Source(int32_t a_nSource, float a_fCurrent) const;

    const QXCountPair* m_pTable;  // not owned
    int32_t m_nCount;
    int32_t m_nIndex;
    int32_t m_nRuns;
    int32_t m_nRunsDone;
    float m_fInitialAcceleration;
    float m_fInitialStep;
    int32_t m_bKeepSpeed;
    int32_t m_bPingPong;
    int32_t m_nDirection;  // 1 forward, 0 backward
    int32_t m_bLegDone;
    int32_t m_nSourceX;
    int32_t m_nSourceY;
    int32_t m_nSourceZ;
};
