/*
 * Makes temporary files, sets file dates, installs finished downloads and formats a time as Korean
 * text. InstallDownloadedFile checks the name with IsSafeUpdateName, dates the temporary file
 * through SetFileDate, walks the target folders, then copies and deletes. The std::filesystem
 * calls report through an error_code, which the functions turn into a result of 0.
 */
#include "QXAlpha/Kernel/Update/QXUpdateFiles.h"

#include "QXAlpha/Kernel/Update/QXUpdate.h"
#include "platform/win32/Win32FileCopy.h"
#include "platform/win32/Win32Text.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxPath = 259;

// The date text's pieces in the game's code page, converted once.
struct DateWords {
    std::string strFormat = Utf8ToCp949("%d년 %d월 %d일(%s) %s %d:%02d");
    std::string strWeekday[7] = {Utf8ToCp949("일"), Utf8ToCp949("월"), Utf8ToCp949("화"), Utf8ToCp949("수"),
                                 Utf8ToCp949("목"), Utf8ToCp949("금"), Utf8ToCp949("토")};
    std::string strMorning = Utf8ToCp949("오전");
    std::string strAfternoon = Utf8ToCp949("오후");
};

}  // namespace

int MakeTempFileName(char* a_pName)
{
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    if (error)
        return 0;
    std::string strPattern = (folder / "qx0XXXXXX").string();
    if (strPattern.size() > kMaxPath)
        return 0;
    // mkstemp replaces the six X characters in place and creates the file, which reserves the
    // name. The length does not change, so the check above still holds for the copy.
    const int nFile = ::mkstemp(strPattern.data());
    if (nFile < 0)
        return 0;
    ::close(nFile);
    std::memcpy(a_pName, strPattern.c_str(), strPattern.size() + 1);
    return 1;
}

int SetFileDate(const char* a_pName, time_t a_nTime)
{
    std::error_code error;
    if (!fs::is_regular_file(a_pName, error))
        return 0;
    const auto time = fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(a_nTime));
    fs::last_write_time(a_pName, time, error);
    return error ? 0 : 1;
}

int InstallDownloadedFile(const char* a_pTemp, const char* a_pDest, time_t a_nTime, const char* a_pRoot)
{
    if (a_pTemp == nullptr || a_pDest == nullptr || a_pRoot == nullptr || std::strlen(a_pDest) > kMaxPath ||
        !IsSafeUpdateName(a_pDest))
        return 0;
    // The temporary file is dated, not the target: the date reaches the target only because
    // CopyFileA carries the last-write time over, as in Win32. A missing temporary file also fails
    // here.
    if (SetFileDate(a_pTemp, a_nTime) == 0)
        return 0;
    std::error_code error;
    fs::path target = fs::path(a_pRoot);
    if (!fs::is_directory(target, error))
        return 0;
    // Walk the name part by part: every folder on the way is made when missing and must be a real
    // folder, not a link that could lead out of the install folder.
    std::string strDest = a_pDest;
    for (char& c : strDest)
        if (c == '\\')
            c = '/';
    // For "a/b/c.dat" the loop handles "a" and "b" and leaves nStart at 4, where the file name
    // begins.
    size_t nStart = 0;
    for (size_t nSlash; (nSlash = strDest.find('/', nStart)) != std::string::npos; nStart = nSlash + 1) {
        target /= strDest.substr(nStart, nSlash - nStart);
        // symlink_status looks at the entry itself; status would follow a link and report the
        // folder behind it.
        const fs::file_status status = fs::symlink_status(target, error);
        if (status.type() == fs::file_type::not_found)
            fs::create_directory(target, error);
        else if (status.type() != fs::file_type::directory)
            return 0;
        if (error)
            return 0;
    }
    target /= strDest.substr(nStart);
    // Copying onto a link would write to the file it leads to. A target that does not exist passes
    // both tests.
    if (fs::is_symlink(target, error) || fs::is_directory(target, error))
        return 0;
    if (CopyFileA(a_pTemp, target.c_str(), FALSE) == FALSE)
        return 0;
    // The file is installed by now, so a failed delete does not change the result.
    fs::remove(a_pTemp, error);
    return 1;
}

const char* FormatUpdateTime(time_t a_nTime)
{
    static const DateWords s_Words;
    thread_local char s_szText[128];
    std::tm local{};
    localtime_r(&a_nTime, &local);
    // Hour 0 becomes 12 in the morning, 12 stays 12 in the afternoon, and 20 becomes 8.
    const int nHour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    std::snprintf(s_szText, sizeof s_szText, s_Words.strFormat.c_str(), local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, s_Words.strWeekday[local.tm_wday].c_str(),
                  (local.tm_hour < 12 ? s_Words.strMorning : s_Words.strAfternoon).c_str(), nHour12, local.tm_min);
    return s_szText;
}
