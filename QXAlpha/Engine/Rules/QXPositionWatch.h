// Followers of positions held by address. The camera manager follows rule objects through the
// address of their local position (GetLocalPosRef); a rule object announces here that it is going,
// and every live watch hands the address to its owner, which lets go of it before it dangles.
// Main thread only.
#pragma once

#include <functional>

#include "orvel/Math/ORVVector.h"

class QXPositionWatch {
public:
    // Registered for its whole life; a_Forget is called with each position about to go.
    explicit QXPositionWatch(std::function<void(const ORVVector3*)> a_Forget);
    ~QXPositionWatch();
    QXPositionWatch(const QXPositionWatch&) = delete;
    QXPositionWatch& operator=(const QXPositionWatch&) = delete;

    // Called by the holder of the position before it is destroyed.
    static void PositionGone(const ORVVector3* a_pPosition);

private:
    std::function<void(const ORVVector3*)> m_Forget;
};
