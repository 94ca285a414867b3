// For reading damaged model files: every bone-animation name opens one stand-in animation file,
// so that a damaged animation number reaches the checks after it instead of the missing-file error
// (which ends the process). Installed in the file layer's preload seam; other names go on to the
// file layer as usual. It hands out ordinary file handles only.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "orvel/Files/ORVFileHook.h"

class AnyAniHook : public ORVPreloadHook {
public:
    // a_szStandIn: the name of an existing ".ani" file under the roots, outside "Ainim".
    explicit AnyAniHook(const char* a_szStandIn) : m_strStandIn(a_szStandIn), m_pPrevious(ORVGetPreloadHook())
    {
        ORVSetPreloadHook(this);
    }
    ~AnyAniHook() override { ORVSetPreloadHook(m_pPrevious); }
    AnyAniHook(const AnyAniHook&) = delete;
    AnyAniHook& operator=(const AnyAniHook&) = delete;

    CFILE* OpenReserved(const char* a_szName) override
    {
        if (std::strncmp(a_szName, "Ainim\\", 6) != 0)
            return m_pPrevious != nullptr ? m_pPrevious->OpenReserved(a_szName) : nullptr;
        ORVSetPreloadHook(m_pPrevious);
        CFILE* pFile = nullptr;
        try {
            pFile = Cfopen(m_strStandIn.c_str(), "rb");
        } catch (...) {
            ORVSetPreloadHook(this);
            throw;
        }
        ORVSetPreloadHook(this);
        return pFile;
    }
    std::uint32_t Read(CFILE*, void*, std::uint32_t) override { std::abort(); }
    int Seek(CFILE*, std::int32_t, int) override { std::abort(); }
    std::uint32_t Tell(CFILE*) override { std::abort(); }
    void Close(CFILE*) override { std::abort(); }

private:
    std::string m_strStandIn;
    ORVPreloadHook* m_pPrevious;
};
