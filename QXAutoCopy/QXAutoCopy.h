// The updater: reads the installed game's folder from the registry store, copies the program
// files and data folders from the updater's own folder into it, and reports the outcome.
// Every file is copied whole or not at all (see platform/win32/Win32FileCopy.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr const char* QX_AUTOCOPY_KEY = "SOFTWARE\\Plovane\\KestaRunel";
constexpr const char* QX_AUTOCOPY_CAPTION = "KestaRunel Update";

// Reads a value of the game's key (opened for reading only) into a_pBuffer; 1 when it holds a
// text that ends within the buffer, else 0.
int ReadInstallDirectory(const char* a_pValueName, char* a_pBuffer, uint32_t a_nSize);
// The install folder from the value "Directory": an existing absolute folder, else empty.
std::string FindInstallDirectory();

struct QXAutoCopyReport {
    std::vector<std::string> copied;   // program files and folders copied whole
    std::vector<std::string> skipped;  // missing from the updater's folder
    std::vector<std::string> failed;   // could not be copied (the old files stay)
};

// Copies from a_strSource into a_strInstall. a_Continue is asked after every block of every file
// (tests interrupt copies with it); a false answer abandons that file.
QXAutoCopyReport CopyUpdate(const std::string& a_strSource, const std::string& a_strInstall,
                            const std::function<bool(uint64_t)>& a_Continue = {});
// The text of the closing box (UTF-8).
std::string DescribeUpdate(const QXAutoCopyReport& a_Report);

// The whole run: find the install folder, copy from the program's own folder, report. Returns 0
// when everything there was copied, 1 when the game is not installed or a copy failed.
int UpdaterMain();
