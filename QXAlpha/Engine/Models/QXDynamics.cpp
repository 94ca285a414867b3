/*
 * Ties two engine motion classes to the game: construction passes the global gOrvel, ticks go
 * straight to the base class, and the mesh handle is cast back to the record pointer it holds.
 */
#include "QXAlpha/Engine/Models/QXDynamics.h"

#include "QXAlpha/Kernel/System/QXSystem.h"

QXDynamics1::QXDynamics1(ORVDynamics1Info* a_pInfo, ORVObsPhysique* a_pOwner) : ORVDynamics1(a_pInfo, a_pOwner, gOrvel)
{}

QXDynamics1::~QXDynamics1() = default;

void QXDynamics1::ProcessTime()
{
    ORVDynamics1::ProcessTime();
}

ORVPhyMesh* QXDynamics1::GetPhyMesh(intptr_t a_nHandle)
{
    return reinterpret_cast<ORVPhyMesh*>(a_nHandle);
}

QXDynamics2::QXDynamics2(ORVDynamics2Info* a_pInfo, ORVObsPhysique* a_pOwner) : ORVDynamics2(a_pInfo, a_pOwner, gOrvel)
{}

QXDynamics2::~QXDynamics2() = default;

void QXDynamics2::ProcessTime()
{
    ORVDynamics2::ProcessTime();
}

ORVPhyMesh* QXDynamics2::GetPhyMesh(intptr_t a_nHandle)
{
    return reinterpret_cast<ORVPhyMesh*>(a_nHandle);
}
