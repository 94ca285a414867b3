// Counted use of SDL's video subsystem (internal): the layer may be used before the game
// has started SDL (the display modes are listed before the window exists).
#pragma once

namespace d3d7 {

bool AcquireVideoSubsystem();
void ReleaseVideoSubsystem();

}  // namespace d3d7
