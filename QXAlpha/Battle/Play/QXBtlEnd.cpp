// The end of a battle: the element bonuses won and the write-back of the game state.
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "platform/win32/Win32Time.h"

namespace {

constexpr int32_t kValueFullGauge = 56;  // game value: the full Apocalypse gauge
constexpr int32_t kLastMemberID = 6;     // character ids 0 to this and the one below are written back
constexpr int32_t kExtraMemberID = 20;

}  // namespace

void QXBtlDealer::ClearRunelBonus()
{
    for (int32_t& nBonus : m_RunelBonus)
        nBonus = 0;
}

void QXBtlDealer::ApplyRunelBonus()
{
    for (int32_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        m_PartyData.m_RunelPool[i] += m_RunelBonus[i];
}

void QXBtlDealer::WriteBack()
{
    const int32_t nFullGauge = g_pDM->GetValue(kValueFullGauge);
    for (int32_t i = 1; i < m_nActors; ++i) {
        const QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr)
            continue;
        const int32_t nChrID = pChr->GetChrID();
        if ((nChrID < 0 || nChrID > kLastMemberID) && nChrID != kExtraMemberID)
            continue;
        QXChrParam param = pChr->GetChrParam();
        if (param.m_ApocalypseGauge == nFullGauge)
            param.m_ApocalypseGauge = 0;
        // The spread is the battle's own: the stored character keeps the HP base it came with.
        param.m_HPBase = pChr->GetStoredHPBase();
        g_pDM->ReplaceCharacter(param.m_ID, &param);
    }
    const uint32_t dwNow = timeGetTime();
    m_PartyData.m_PlayTime =
        static_cast<int32_t>(static_cast<uint32_t>(m_PartyData.m_PlayTime) + (dwNow - m_dwPlayStart));
    m_dwPlayStart = dwNow;
    g_pDM->m_PartyData = m_PartyData;
}
