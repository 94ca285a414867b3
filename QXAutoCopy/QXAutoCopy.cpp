#include "QXAutoCopy/QXAutoCopy.h"

#include "QXAutoCopy/QXAutoCopyList.h"
#include "platform/win32/Win32FileCopy.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Text.h"

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kMaxPath = 260;

const char* const kNotInstalled =
    "케스타루넬가 설치되어 있지 않습니다.\n\n케스타루넬를 설치하신후 Update를 다시 실행시켜 주십시요";
const char* const kFinished = "케스타루넬 Update를 성공적으로 마쳤습니다";
const char* const kNotFinished = "케스타루넬 Update를 마치지 못했습니다. 다음 항목을 복사하지 못했습니다:";
const char* const kSkippedHeader = "업데이트 폴더에 없어서 건너뛴 항목:";

void ShowBox(const std::string& a_strUtf8Text)
{
    MessageBox(nullptr, Utf8ToCp949(a_strUtf8Text).c_str(), QX_AUTOCOPY_CAPTION, MB_OK);
}

// A folder of the install tree to copy into: made when missing, and a real folder, never a link
// (which could lead out of the install folder).
bool MakeTargetFolder(const fs::path& a_Target)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(a_Target, error);
    if (status.type() == fs::file_type::not_found)
        return fs::create_directory(a_Target, error) && !error;
    return status.type() == fs::file_type::directory;
}

// Copies a folder's files and sub-folders; each file whole or not at all. Destinations are built
// from the names alone, and no link is followed on either side: a linked entry of the update
// folder, or a target folder that is a link, is reported failed with what lies under it.
bool CopyFolder(const fs::path& a_Source, const fs::path& a_Target, const std::function<bool(uint64_t)>& a_Continue,
                std::vector<std::string>& a_Failed)
{
    const auto Fail = [&](const fs::path& a_Path) {
        a_Failed.push_back(a_Path.lexically_relative(a_Target.parent_path()).string());
    };
    if (!MakeTargetFolder(a_Target)) {
        Fail(a_Target);
        return false;
    }
    bool bAll = true;
    std::error_code error;
    for (fs::recursive_directory_iterator it(a_Source, error), end; !error && it != end; it.increment(error)) {
        const fs::path target = a_Target / it->path().lexically_relative(a_Source);
        const fs::file_type type = it->symlink_status(error).type();
        bool bCopied = false;
        if (type == fs::file_type::directory) {
            bCopied = MakeTargetFolder(target);
            if (!bCopied)
                it.disable_recursion_pending();
        } else if (type == fs::file_type::regular) {
            bCopied = CopyFileA(it->path().c_str(), target.c_str(), FALSE, a_Continue) != FALSE;
        }
        if (!bCopied) {
            Fail(target);
            bAll = false;
        }
        error.clear();
    }
    if (error) {
        a_Failed.push_back(a_Source.filename().string());
        bAll = false;
    }
    return bAll;
}

bool IsType(const fs::path& a_Path, fs::file_type a_Type)
{
    std::error_code error;
    return fs::symlink_status(a_Path, error).type() == a_Type;
}

}  // namespace

int ReadInstallDirectory(const char* a_pValueName, char* a_pBuffer, uint32_t a_nSize)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyEx(QX_AUTOCOPY_KEY, &hKey) != ERROR_SUCCESS)
        return 0;
    std::memset(a_pBuffer, 0, a_nSize);
    uint32_t nSize = a_nSize;
    const LSTATUS nStatus = RegQueryValueEx(hKey, a_pValueName, nullptr, a_pBuffer, &nSize);
    RegCloseKey(hKey);
    // The stored text must end within the buffer, or it is not one.
    return nStatus == ERROR_SUCCESS && std::memchr(a_pBuffer, '\0', a_nSize) != nullptr ? 1 : 0;
}

std::string FindInstallDirectory()
{
    char szDirectory[kMaxPath];
    if (ReadInstallDirectory("Directory", szDirectory, sizeof szDirectory) == 0)
        return {};
    const fs::path directory(szDirectory);
    std::error_code error;
    if (!directory.is_absolute() || !fs::is_directory(directory, error))
        return {};
    return directory.string();
}

QXAutoCopyReport CopyUpdate(const std::string& a_strSource, const std::string& a_strInstall,
                            const std::function<bool(uint64_t)>& a_Continue)
{
    QXAutoCopyReport report;
    const fs::path source(a_strSource);
    const fs::path install(a_strInstall);
    std::error_code error;
    // A name in the update folder that is there but is no plain file or folder (a link above
    // all) is not copied and is reported.
    for (const char* szFile : GetUpdateProgramFiles()) {
        if (!fs::exists(fs::symlink_status(source / szFile, error)))
            report.skipped.push_back(szFile);
        else if (!IsType(source / szFile, fs::file_type::regular) ||
                 CopyFileA((source / szFile).c_str(), (install / szFile).c_str(), FALSE, a_Continue) == FALSE)
            report.failed.push_back(szFile);
        else
            report.copied.push_back(szFile);
    }
    for (const QXAutoCopyFolder& folder : GetUpdateDataFolders()) {
        const fs::path target = install / folder.szDestination;
        if (!fs::exists(fs::symlink_status(source / folder.szSource, error)))
            report.skipped.push_back(folder.szSource);
        else if (!IsType(source / folder.szSource, fs::file_type::directory) || target.string().size() >= kMaxPath)
            report.failed.push_back(folder.szSource);
        else if (CopyFolder(source / folder.szSource, target, a_Continue, report.failed))
            report.copied.push_back(folder.szSource);
    }
    return report;
}

std::string DescribeUpdate(const QXAutoCopyReport& a_Report)
{
    std::string strText = a_Report.failed.empty() ? kFinished : kNotFinished;
    for (const std::string& strName : a_Report.failed)
        strText += "\n" + strName;
    if (!a_Report.skipped.empty()) {
        strText += "\n\n";
        strText += kSkippedHeader;
        for (const std::string& strName : a_Report.skipped)
            strText += "\n" + strName;
    }
    return strText;
}

int UpdaterMain()
{
    const std::string strInstall = FindInstallDirectory();
    if (strInstall.empty()) {
        ShowBox(kNotInstalled);
        return 1;
    }
    const QXAutoCopyReport report = CopyUpdate(GetProgramDirectory(), strInstall);
    ShowBox(DescribeUpdate(report));
    return report.failed.empty() ? 0 : 1;
}
