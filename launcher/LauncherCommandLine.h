// The command line the launcher hands to GameMain.
#pragma once

#include <string>

// The title with its logo when the player starts the game without arguments; the arguments after
// the program name otherwise, joined with spaces as Windows hands them over.
std::string BuildCommandLine(int argc, const char* const* argv);
