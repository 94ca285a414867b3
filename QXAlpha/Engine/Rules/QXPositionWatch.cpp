#include "QXAlpha/Engine/Rules/QXPositionWatch.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Live watches; one or two at a time (the camera manager of the running mode). Never destroyed:
// rule objects held by globals (the music manager's) still report their positions gone while
// static objects are destroyed at exit, after a fatal error in the middle of a mode.
std::vector<QXPositionWatch*>& Watches()
{
    static auto* s_pWatches = new std::vector<QXPositionWatch*>;
    return *s_pWatches;
}

}  // namespace

QXPositionWatch::QXPositionWatch(std::function<void(const ORVVector3*)> a_Forget) : m_Forget(std::move(a_Forget))
{
    Watches().push_back(this);
}

QXPositionWatch::~QXPositionWatch()
{
    std::vector<QXPositionWatch*>& watches = Watches();
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

void QXPositionWatch::PositionGone(const ORVVector3* a_pPosition)
{
    for (QXPositionWatch* pWatch : Watches())
        pWatch->m_Forget(a_pPosition);
}
