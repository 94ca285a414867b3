// Reading of the game's data files. A data file is untrusted: a file that cannot be opened, a row
// count that does not fit the file, or a file that ends early is a critical error naming the file,
// never a read past its end or an allocation the file cannot fill.
#pragma once

#include <cstdint>
#include <string>

#include "orvel/Files/ORVFile.h"

// Reads exactly a_nSize bytes; fewer is the critical error "[name] File Read Error".
void QXReadData(CFILE* a_pFile, void* a_pDest, uint32_t a_nSize);
// A row count read from the file: at least a_nMinRow, and a_nRow rows of a_nRowSize bytes fit in
// what is left of the file after the position; else the critical error "[name] Row Count Error".
void QXCheckRows(CFILE* a_pFile, int32_t a_nRow, uint32_t a_nRowSize, int32_t a_nMinRow = 0);

// The name of a numbered data file: the format with one number ("Att\\%04d.Att").
std::string QXDataFileName(const char* a_szFormat, int32_t a_nNumber);
// Whether the file layer has the numbered data file (a loose file under a root or a pack member),
// asked without opening it: a data file a number in a save names must be there before the number
// is taken.
bool QXDataFileExists(const char* a_szFormat, int32_t a_nNumber);

// The character file; the game loads number 0.
constexpr const char* QX_CHAR_DATA_FILE = "CharData\\%04d.cha";

// The files a character record names besides its tables' rows: the footstep files, and the
// background pictures (the talk box's portraits), named by their type in the preloader's file-name
// table (CLoadManager::GetFileName).
constexpr const char* QX_WALK_FILE = "Walk\\%04d.wlk";
constexpr uint16_t QX_BGR_FILE_TYPE = 7;

// A numbered data file opened "rb" for one loader and closed with it.
class QXDataFile {
public:
    // The name from a format with one number ("Att\\%04d.Att"). A file that cannot be opened is
    // the critical error "[name] Fiile Open Error".
    QXDataFile(const char* a_szFormat, int32_t a_nNumber);
    ~QXDataFile();

    QXDataFile(const QXDataFile&) = delete;
    QXDataFile& operator=(const QXDataFile&) = delete;

    CFILE* Get() const { return m_pFile; }
    void Read(void* a_pDest, uint32_t a_nSize) { QXReadData(m_pFile, a_pDest, a_nSize); }
    void CheckRows(int32_t a_nRow, uint32_t a_nRowSize, int32_t a_nMinRow = 0)
    {
        QXCheckRows(m_pFile, a_nRow, a_nRowSize, a_nMinRow);
    }
    // Skips bytes from the current position.
    void Skip(int32_t a_nBytes);

private:
    CFILE* m_pFile;
};
