/*
 * Supplies the conditions and actions that the event tests' scripts use, and the steps to load and
 * run them. Load turns plan text into a file the event object reads; Tick then drives
 * ProcessPlans, and DoThen logs each action it is given for FirstTickOf to search.
 */
#include "tests/QXAlpha/Engine/Events/EventTestSupport.h"

#include "orvel/Files/ORVFile.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

#include <fstream>

int TestEvent::CheckIf(QXEventCommand* a_pItem)
{
    if (a_pItem->nKind != TEST_IF_SWITCH)
        return 0;
    return Compare(m_pSwitch[a_pItem->nParam[0]], a_pItem->nParam[1], a_pItem->nParam[2]);
}

int TestEvent::DoThen(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    // Logged before the switch, while the slot still holds its action.
    m_Calls.push_back({m_nTick, a_nIndex, pObject->nKind, pObject->nTicks});
    switch (pObject->nKind) {
    case TEST_DO_FINITE:
        if (pObject->nTicks >= pObject->pParam[0])
            FreeObject(a_nIndex);
        break;
    case TEST_DO_ADD:
        m_pSwitch[pObject->pParam[0]] += pObject->pParam[1];
        FreeObject(a_nIndex);
        break;
    default:
        break;
    }
    return 0;
}

std::string EventTest::WriteFile(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes)
{
    const std::string strPath = (m_Temp.Path() / a_strName).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the caller opens the returned path.
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(a_Bytes.data()), static_cast<std::streamsize>(a_Bytes.size()));
    return strPath;
}

void EventTest::Load(const std::string& a_strPlans)
{
    m_Event.Create(2000, 150, 10);
    CFILE* pFile = Cfopen(WriteFile("plans.bin", datagen::AssemblePlans(a_strPlans)).c_str(), "rb");
    m_Event.LoadPlans(pFile);
    Cfclose(pFile);
}

void EventTest::Tick(int a_nTicks)
{
    for (int i = 0; i < a_nTicks; ++i) {
        // Counted up first, so ticks begin at 1 and 0 can mean that no action ran.
        ++m_Event.m_nTick;
        m_Event.ProcessPlans();
    }
}

int EventTest::FirstTickOf(int a_nKind) const
{
    for (const ActionCall& call : m_Event.m_Calls)
        if (call.nKind == a_nKind)
            return call.nTick;
    return 0;
}
