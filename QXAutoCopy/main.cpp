/*
 * Runs the updater and returns its result as exit status.
 */
#include "QXAutoCopy/QXAutoCopy.h"

int main()
{
    return UpdaterMain();
}
