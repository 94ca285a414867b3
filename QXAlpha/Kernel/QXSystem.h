// System start-up and shut-down around the run of GameMain.
#pragma once

#include <cstdint>

// 1 when the system is up, 0 when it is not (GameMain then returns at once).
int32_t InitSystem(void* a_hInstance);
void TermSystem();
