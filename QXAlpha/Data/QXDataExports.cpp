// The table loaders as the game library exports them and as the game reaches them.
#include "QXAlpha/Data/QXDataManager.h"
#include "platform/pivrel/Exception.h"

void LoadTargetTable()
{
    ASSERT(g_pDM != NULL);
    g_pDM->ZDLQ_0();
}

void LoadAbilityTable()
{
    ASSERT(g_pDM != NULL);
    g_pDM->ZDLQ_1();
}

void LoadItemTable()
{
    ASSERT(g_pDM != NULL);
    g_pDM->ZDLQ_2();
}

void LoadValueTable()
{
    ASSERT(g_pDM != NULL);
    g_pDM->ZDLQ_3();
}

extern "C" void ZDLQ_0(QXDataManager* a_pDM)
{
    ASSERT(a_pDM != NULL);
    a_pDM->ZDLQ_0();
}

extern "C" void ZDLQ_1(QXDataManager* a_pDM)
{
    ASSERT(a_pDM != NULL);
    a_pDM->ZDLQ_1();
}

extern "C" void ZDLQ_2(QXDataManager* a_pDM)
{
    ASSERT(a_pDM != NULL);
    a_pDM->ZDLQ_2();
}

extern "C" void ZDLQ_3(QXDataManager* a_pDM)
{
    ASSERT(a_pDM != NULL);
    a_pDM->ZDLQ_3();
}
