/*
 * Relies on SDL's own reference count, so each successful acquire needs one matching release.
 */
#include "platform/d3d7/GL/VideoSubsystem.h"

#include <SDL.h>

#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

bool AcquireVideoSubsystem()
{
    LeakScope scope;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void ReleaseVideoSubsystem()
{
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace d3d7
