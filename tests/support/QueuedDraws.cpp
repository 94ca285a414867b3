/*
 * Brings the render queue to a known start for a test and copies out what was queued.
 * ResetRenderQueue belongs before the code being tested, QueuedDraws after it.
 */
#include "tests/support/QueuedDraws.h"

void ResetRenderQueue()
{
    ORVClearRender();
    const float zero[4] = {0, 0, 0, 0};
    ORVRegDisable(GL_LIGHTING);
    ORVRegDisable(GL_CULL_FACE);
    for (unsigned int i = 0; i < ORV_MAX_RENDER_LIGHT; ++i) {
        ORVRegDisable(GL_LIGHT0 + i);
        ORVRegLightfv(GL_LIGHT0 + i, GL_POSITION, zero);
        ORVRegLightfv(GL_LIGHT0 + i, GL_DIFFUSE, zero);
        ORVRegLightfv(GL_LIGHT0 + i, GL_SPECULAR, zero);
        ORVRegLightf(GL_LIGHT0 + i, GL_CONSTANT_ATTENUATION, 0);
    }
    ORVRegColor4f(1, 1, 1, 1);
}

std::vector<RENDERINFO> QueuedDraws(bool a_bBlended)
{
    std::vector<RENDERINFO> draws;
    // Records are copied by value, so the result does not change when the queue is cleared later.
    for (unsigned int i = 0; i < ORVGetQueuedRenderCount(a_bBlended); ++i)
        draws.push_back(*ORVGetQueuedRender(a_bBlended, i));
    return draws;
}
