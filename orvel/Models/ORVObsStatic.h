// The static model object: the nodes of a static mesh follow the bones of its sequences (node n
// follows bone n), with linear key blending, and an optional weapon trail that the owner creates.
#pragma once

#include "orvel/Models/ORVObs.h"

class ORVSwordLight;

class ORVObsStatic : public ORVObs {
public:
    explicit ORVObsStatic(ORVEL* a_pOrvel);
    ORVObsStatic(const ORVObsStatic&) = default;
    ORVObsStatic& operator=(const ORVObsStatic&) = default;
    // Gives the submeshes its texture commands changed their own textures back.
    ~ORVObsStatic() override;

    void Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_bSwordLight, int a_nGeff, int a_nGeffLvl, int a_nCtn,
                int a_nCtnLvl) override;
    // A sequence of another id gives the submeshes their own textures back first.
    void SetSequence(unsigned int a_nId) override;
    // As the skinned object's; submesh places count through every node in node order, and one
    // past the last changes nothing.
    void ChangeTexture(OBS_SEQ_COMMAND* a_pCmd) override;

    ORVSwordLight* m_pSwordLight;  // created and deleted by the owner

private:
    // The texture of the submesh at that place over all nodes, or null past the last.
    int* TextureSlot(int a_nPlace) const;
    void RestoreTextures();
};
