#include "QXAlpha/Battle/Scripts/QXAffectMovieHold.h"

#include <algorithm>

#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"

void QXAffectMovieHold::Begin(QXBtlAffect* a_pAffect)
{
    m_Affects.push_back(a_pAffect);
}

bool QXAffectMovieHold::End(QXBtlAffect* a_pAffect)
{
    const auto it = std::find(m_Affects.begin(), m_Affects.end(), a_pAffect);
    if (it != m_Affects.end())
        m_Affects.erase(it);
    return m_Affects.empty();
}

void QXAffectMovieHold::ProcessHeld()
{
    const auto Listed = [this](const QXGameObj2* a_pObj) {
        return std::find(m_Affects.begin(), m_Affects.end(), a_pObj) != m_Affects.end();
    };
    // A player may end its movie, and leave the list, while it runs; one listed twice, or below
    // another listed one (a child script), runs once. One that an earlier one deleted (a parent
    // deleting its ended child) has left the list with its movie, and is not looked at again.
    const std::vector<QXBtlAffect*> affects = m_Affects;
    for (size_t i = 0; i < affects.size(); ++i) {
        QXBtlAffect* pAffect = affects[i];
        if (!Listed(pAffect) || std::find(affects.begin(), affects.begin() + static_cast<std::ptrdiff_t>(i), pAffect) !=
                                    affects.begin() + static_cast<std::ptrdiff_t>(i))
            continue;
        if (pAffect->m_pOwnerChr == nullptr)
            continue;
        bool bBelowListed = false;
        for (const QXGameObj2* pUp = pAffect->m_pParent; pUp != nullptr && !bBelowListed; pUp = pUp->m_pParent)
            bBelowListed = Listed(pUp);
        if (!bBelowListed)
            pAffect->ProcessTree();
    }
}
