// A package list of the size a server may hand out, for the merge's test and its benchmark: the
// client's own package, then two newer ones of a_nFiles files each. The second repeats every other
// file of the first, in reverse order, so that half of its files are dropped by the merge. The
// names share a long folder prefix, as a data set's paths do.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Update/QXUpdate.h"

inline std::string LargeUpdateListName(int a_nFile)
{
    char szName[64];
    std::snprintf(szName, sizeof(szName), "Data/Field/Textures/%07d.txr", a_nFile);
    return szName;
}

inline std::unique_ptr<QXUpdatePackageList> MakeLargeUpdateList(int a_nFiles)
{
    auto pList = std::make_unique<QXUpdatePackageList>(3);
    pList->m_pPackage[0].Setup(QX_UPDATE_CLIENT_VERSION, 0);
    QXUpdatePackage& first = pList->m_pPackage[1];
    first.Setup(QX_UPDATE_CLIENT_VERSION + 1, a_nFiles);
    for (int i = 0; i < a_nFiles; ++i)
        first.m_pFile[i].Set(LargeUpdateListName(i).c_str(), i, i);
    QXUpdatePackage& second = pList->m_pPackage[2];
    second.Setup(QX_UPDATE_CLIENT_VERSION + 2, a_nFiles);
    for (int i = 0; i < a_nFiles; ++i) {
        // Odd files: those of the first package, last first; even files: new ones.
        const int nName = i % 2 != 0 ? a_nFiles - i : a_nFiles + i;
        second.m_pFile[i].Set(LargeUpdateListName(nName).c_str(), -i, -i);
    }
    return pList;
}
