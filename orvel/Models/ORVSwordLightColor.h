// The weapon trail that is drawn: every pair is the pair before it faded by one factor, alpha
// included, and the strip is queued unculled with the blend of its colour mode at priority 3.
#pragma once

#include "orvel/Models/ORVSwordLight.h"

// Colour modes 0 to 6: 0 blends by alpha, 1 to 6 use the queue's blend rows 4 to 9 (1 is additive).
constexpr int ORV_SWORD_MAX_MODE = 6;

class ORVSwordLightColor : public ORVSwordLight {
public:
    // Points and colours stay empty (an invisible strip) until SetColor.
    ORVSwordLightColor(ORVEL* a_pOrvel, ORVMatrix* a_pBlade);
    ORVSwordLightColor(ORVEL* a_pOrvel, int a_nMode, ORVMatrix* a_pBlade, ORVVector3 a_vPoint1, ORVVector3 a_vPoint2,
                       unsigned char* a_pColor1, unsigned char* a_pColor2, float a_fFactor);

    // Colours are three bytes each (red, green, blue); pair 0 has alpha 200. A mode outside 0 to 6
    // is taken as the nearest of them, and faded bytes stay within 0 to 255 whatever the factor.
    void SetColor(int a_nMode, ORVVector3 a_vPoint1, ORVVector3 a_vPoint2, unsigned char* a_pColor1,
                  unsigned char* a_pColor2, float a_fFactor) override;
    void Render() override;

    int m_nMode;
    int m_nBlend;  // the render queue's blend: 2 for mode 0, else mode + 3
};
