// Engine-layer start-up and shut-down, once around the whole job loop.
#pragma once

void InitializeEngine();
void TerminateEngine();
