// The options of the command line GameMain receives.
#pragma once

#include <cstdint>

// The number after the first "/file:" of the command line; -1 when absent, 0 when no number follows.
int32_t ParseFileOption(const char* a_szCommandLine);
// The job after the first "/job:"; 0 (no job) when absent or when no number follows.
int32_t ParseJobOption(const char* a_szCommandLine);
