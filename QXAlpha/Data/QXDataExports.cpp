// The table loaders as the game library exports them and as the game reaches them, and a new
// game's data set loaded with them.
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Kernel/System/QXError.h"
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

void LoadGameData()
{
    ASSERT(g_pDM != NULL);
    g_pDM->LoadParty();
    ZDLQ_0(g_pDM);
    ZDLQ_1(g_pDM);
    ZDLQ_2(g_pDM);
    ZDLQ_3(g_pDM);
    g_pDM->LoadParticleTable();
    g_pDM->LoadSingiTable();
    // The saves are checked by this rule: a game that could never be saved does not start.
    const std::string strFile = QXDataFileName(QX_CHAR_DATA_FILE, 0);
    for (const int32_t nID : QX_SAVE_CHARACTER_IDS) {
        const QXChrParam* pPrm = g_pDM->FindCharacter(nID);
        if (pPrm == nullptr)
            ErrorCritical("[%s] Character %d Not Found", strFile.c_str(), nID);
        const QXChrFault fault = QXFindChrFault(*pPrm);
        if (fault != QXCHR_USABLE)
            ErrorCritical("[%s] Character %d %s", strFile.c_str(), nID, QXChrParam::GetFaultName(fault));
    }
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
