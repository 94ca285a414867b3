/*
 * Exchanges submesh textures while keeping the reference counts balanced. Run feeds a command into
 * Swap, which remembers the original texture per place, and Restore undoes all of it and empties
 * the list.
 */
#include "orvel/Models/ORVTextureSwaps.h"

#include "orvel/Models/ORVObs.h"
#include "orvel/Tables/ORVMesh.h"

#include <algorithm>

void ORVTextureSwaps::Run(ORVEL* a_pOrvel, OBS_SEQ_COMMAND* a_pCmd, int* a_pSlot)
{
    if (a_pSlot == nullptr)
        return;
    a_pCmd->m_Param[2] = *a_pSlot;
    Swap(a_pOrvel, a_pCmd->m_Param[0], *a_pSlot, a_pCmd->m_Param[1]);
}

void ORVTextureSwaps::Swap(ORVEL* a_pOrvel, int a_nPlace, int& a_rSlot, int a_nTexture)
{
    if (a_rSlot == a_nTexture)
        return;  // the command of an earlier frame
    if (a_nTexture != -1)
        AddRefORVTexture(a_nTexture);
    const bool bKept =
        std::any_of(m_Own.begin(), m_Own.end(), [a_nPlace](const auto& own) { return own.first == a_nPlace; });
    // With own texture 5, swapping in 7 and then 9 stores 5 here and releases only 7; Restore
    // later releases 9.
    if (!bKept)
        m_Own.emplace_back(a_nPlace, a_rSlot);  // its reference is kept with it
    else if (a_rSlot != -1)
        DeleteORVTexture(a_pOrvel, a_rSlot);
    a_rSlot = a_nTexture;
}

void ORVTextureSwaps::Restore(ORVEL* a_pOrvel, const std::function<int*(int)>& a_Slot)
{
    for (const auto& [nPlace, nOwn] : m_Own) {
        int* pSlot = a_Slot(nPlace);
        // Without a slot the put-in texture is no longer reachable here, so the reference kept for
        // the original is dropped instead.
        const int nDrop = pSlot != nullptr ? *pSlot : nOwn;
        if (nDrop != -1)
            DeleteORVTexture(a_pOrvel, nDrop);
        if (pSlot != nullptr)
            *pSlot = nOwn;
    }
    m_Own.clear();
}
