/*
 * Joins the launcher's arguments into one command line, with a fixed default when there are none.
 */
#include "launcher/LauncherCommandLine.h"

std::string BuildCommandLine(int argc, const char* const* argv)
{
    if (argc <= 1)
        return "/job:51 /file:0";
    std::string strCommandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            strCommandLine += ' ';
        strCommandLine += argv[i];
    }
    return strCommandLine;
}
