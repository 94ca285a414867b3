// Runs a mode that is not built yet: the whole job-entry protocol around an empty mode, whose Run
// returns at once and names no successor.
#pragma once

void RunEmptyModeJob();
