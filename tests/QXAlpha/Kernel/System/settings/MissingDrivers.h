// Drivers whose libraries count as not installed while an object of this class lives; the others
// are looked for as the game does (their files beside the test program).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXSetting.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Path.h"

class MissingDrivers {
public:
    // Driver paths as the settings name them ("Drv\\OrvGlDrv.dll").
    explicit MissingDrivers(std::vector<std::string> a_Paths)
    {
        Missing() = std::move(a_Paths);
        SetDriverProbe(&Probe);
    }
    ~MissingDrivers()
    {
        SetDriverProbe(nullptr);
        Missing().clear();
    }
    MissingDrivers(const MissingDrivers&) = delete;
    MissingDrivers& operator=(const MissingDrivers&) = delete;

private:
    static std::vector<std::string>& Missing()
    {
        static std::vector<std::string> s_Paths;
        return s_Paths;
    }
    static int32_t Probe(const char* a_szPath)
    {
        if (std::find(Missing().begin(), Missing().end(), a_szPath) != Missing().end())
            return 0;
        return Win32IsRegularFile(MapModulePath(a_szPath)) ? 1 : 0;
    }
};
