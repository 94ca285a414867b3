// The secondary-motion objects of a skinned model: the engine's springy vertices and cloth, told
// that the mesh field of their model object holds the model's own skinned-mesh record (a pointer,
// not a handle of the engine's tables). Made and deleted by QXObs3Physique, one per description of
// the model record, only while the dynamic option is on.
#pragma once

#include "orvel/Models/ORVDynamics1.h"
#include "orvel/Models/ORVDynamics2.h"

class QXDynamics1 : public ORVDynamics1 {
public:
    // The description stays the model record's; the arrays are copied.
    QXDynamics1(ORVDynamics1Info* a_pInfo, ORVObsPhysique* a_pOwner);
    ~QXDynamics1() override;

    void ProcessTime() override;
    ORVPhyMesh* GetPhyMesh(intptr_t a_nHandle) override;
    // With the model's own values for every pair.
    void Draw() { ORVDynamics1::Draw(0, 0, 0, 0); }
    using ORVDynamics1::Draw;
};

class QXDynamics2 : public ORVDynamics2 {
public:
    QXDynamics2(ORVDynamics2Info* a_pInfo, ORVObsPhysique* a_pOwner);
    ~QXDynamics2() override;

    void ProcessTime() override;
    ORVPhyMesh* GetPhyMesh(intptr_t a_nHandle) override;
    void Draw() { ORVDynamics2::Draw(0, 0, 0, 0); }
    using ORVDynamics2::Draw;
};
