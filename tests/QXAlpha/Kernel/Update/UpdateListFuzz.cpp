// libFuzzer target of the update client's lists: any text as a server list and as a package list,
// and the download list merged from a package list that reads. A list refused whole (null) is a
// valid outcome; a crash, a sanitizer report or an unsafe name in a download list is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QXAlpha/Kernel/Update/QXUpdate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    // The texts end at their first NUL, as a received text handed on as a C string does.
    const std::string strText(reinterpret_cast<const char*>(a_pData), a_nSize);

    if (QXUpdateServerList* pServers = LoadServerList(strText.c_str())) {
        for (int i = 0; i < pServers->m_nServer; ++i)
            if (pServers->m_pServer[i].m_pFirst == nullptr || pServers->m_pServer[i].m_pSecond == nullptr)
                std::abort();
        FreeServerList(pServers);
    }

    if (QXUpdatePackageList* pList = LoadPackageList(strText.c_str())) {
        if (QXUpdatePackage* pDownload = BuildDownloadList(pList)) {
            for (int i = 0; i < pDownload->m_nCount; ++i)
                if (!IsSafeUpdateName(pDownload->m_pFile[i].m_pName.get()))
                    std::abort();
            FreePackage(pDownload);
        }
        FreePackageList(pList);
    }
    return 0;
}
