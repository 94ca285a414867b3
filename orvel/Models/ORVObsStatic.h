// The static model object: the nodes of a static mesh follow the bones of its sequences (node n
// follows bone n), with linear key blending, and an optional weapon trail that the owner creates.
#pragma once

#include "orvel/Models/ORVObs.h"

class ORVSwordLight;

class ORVObsStatic : public ORVObs {
public:
    explicit ORVObsStatic(ORVEL* a_pOrvel);

    void Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_bSwordLight, int a_nGeff, int a_nGeffLvl, int a_nCtn,
                int a_nCtnLvl) override;
    void SetSequence(unsigned int a_nId) override;
    // Submesh places count through every node in node order; one past the last changes nothing.
    void ChangeTexture(OBS_SEQ_COMMAND* a_pCmd) override;

    ORVSwordLight* m_pSwordLight;  // created and deleted by the owner
};
