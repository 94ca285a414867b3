/*
 * Gives ORVEL its class information and a default frame update returning 0.
 */
#include "orvel/Renderer/ORVEL.h"

IMPLEMENT_TCLASSINFO(ORVEL, TObject);

ORVEL::~ORVEL() = default;

ORVubyte ORVEL::UpdateFrame()
{
    return 0;
}
