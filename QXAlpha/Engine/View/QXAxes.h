// The developer axes the test and prototype modes draw: X red, Y green and Z blue, each a line from
// a_fLength along its axis to the origin, in immediate mode under the current matrices.
#pragma once

class ORVEL;

void DrawAxes(ORVEL* a_pOrvel, float a_fLength);
