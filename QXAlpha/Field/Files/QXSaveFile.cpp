#include "QXAlpha/Field/Files/QXSaveFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Text.h"

namespace {

constexpr uint32_t kPartyOffset = 26;
constexpr uint32_t kSwitchOffset = kPartyOffset + sizeof(QXPartyData);  // 4210
constexpr uint32_t kCharacterBytes = 4 + QX_SAVE_CHARACTER_COUNT * 281;
constexpr uint32_t kTailBytes = 4 + 1020 + 4;  // an int32 0, zero bytes, the CRC

void Put(std::vector<uint8_t>& a_rBytes, const void* a_pData, size_t a_nSize)
{
    const auto* p = static_cast<const uint8_t*>(a_pData);
    a_rBytes.insert(a_rBytes.end(), p, p + a_nSize);
}

// Reads the packed fields of a save that is already in memory and checked for length.
class SaveCursor {
public:
    SaveCursor(const std::vector<uint8_t>& a_rBytes, uint32_t a_nOffset) : m_rBytes(a_rBytes), m_nOffset(a_nOffset) {}

    void Bytes(void* a_pDest, size_t a_nSize)
    {
        ASSERT(m_nOffset + a_nSize <= m_rBytes.size());
        std::memcpy(a_pDest, m_rBytes.data() + m_nOffset, a_nSize);
        m_nOffset += static_cast<uint32_t>(a_nSize);
    }
    int32_t Int()
    {
        int32_t nValue = 0;
        Bytes(&nValue, sizeof(nValue));
        return nValue;
    }
    float Float()
    {
        float fValue = 0;
        Bytes(&fValue, sizeof(fValue));
        return fValue;
    }
    ORVVector3 Vector()
    {
        ORVVector3 v;
        v.x = Float();
        v.y = Float();
        v.z = Float();
        return v;
    }

private:
    const std::vector<uint8_t>& m_rBytes;
    uint32_t m_nOffset;
};

uint32_t Crc32(const uint8_t* a_pBytes, size_t a_nSize)
{
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, a_pBytes, a_nSize);
    return uCrc;
}

void CheckSlot(int32_t a_nSaveSlot)
{
    ASSERT(a_nSaveSlot >= 0);
    ASSERT(a_nSaveSlot < QX_SAVE_SLOT_COUNT);
}

[[noreturn]] void ErrorVersion(int32_t a_nVersion)
{
    char szText[128];
    std::snprintf(szText, sizeof(szText), "Save File 버젼이 다릅니다. (현재버젼:%d, 파일버젼:%d)", QX_SAVE_VERSION,
                  a_nVersion);
    ErrorCritical("%s", Utf8ToCp949(szText).c_str());
}

// The header of an open save; false when the file is too short for one.
bool ReadHeaderOf(CFILE* a_pFile, QXSaveHeader* a_pHeader)
{
    uint8_t bytes[QX_SAVE_HEADER_SIZE];
    if (Cfread(bytes, 1, sizeof(bytes), a_pFile) != sizeof(bytes))
        return false;
    std::memcpy(&a_pHeader->Version, bytes, 4);
    std::memcpy(a_pHeader->Name, bytes + 4, QX_FLD_NAME_SIZE);
    a_pHeader->Name[QX_FLD_NAME_SIZE] = '\0';
    std::memcpy(&a_pHeader->FieldID, bytes + 22, 4);
    std::memcpy(&a_pHeader->PlayTime, bytes + 26, 4);
    return true;
}

// Removes the temporary file of a save unless the save got to its end.
class TempFileGuard {
public:
    explicit TempFileGuard(const std::string& a_strPath) : m_strPath(a_strPath) {}
    ~TempFileGuard()
    {
        if (!m_bKept) {
            std::error_code error;
            std::filesystem::remove(m_strPath, error);
        }
    }
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    void Keep() { m_bKept = true; }

private:
    std::string m_strPath;
    bool m_bKept = false;
};

// Writes every byte but the CRC's, which stay zero.
void WriteBody(const char* a_szPath, const QXSaveGame& a_rGame)
{
    const CFilePtr pFile(Cfopen(a_szPath, "wb"));
    std::vector<uint8_t> head;
    head.reserve(kSwitchOffset + 4 * (a_rGame.LocalSwitch.size() + a_rGame.GlobalSwitch.size()) + 24);
    const int32_t nVersion = QX_SAVE_VERSION;
    Put(head, &nVersion, 4);
    Put(head, a_rGame.Name, QX_FLD_NAME_SIZE);
    Put(head, &a_rGame.FieldID, 4);
    // The party block is stored as it lies in memory.
    Put(head, &a_rGame.Party, sizeof(QXPartyData));
    Put(head, a_rGame.LocalSwitch.data(), 4 * a_rGame.LocalSwitch.size());
    Put(head, a_rGame.GlobalSwitch.data(), 4 * a_rGame.GlobalSwitch.size());
    for (const ORVVector3* pVector : {&a_rGame.Location, &a_rGame.Direction}) {
        const float values[3] = {pVector->x, pVector->y, pVector->z};
        Put(head, values, sizeof(values));
    }
    Cfwrite(head.data(), 1, static_cast<uint32_t>(head.size()), pFile.get());
    g_pDM->SaveCharacters(pFile.get());
    const uint8_t tail[kTailBytes] = {};
    Cfwrite(tail, 1, kTailBytes, pFile.get());
}

// Puts the CRC of every byte before the last four into them, and makes the file durable.
void WriteCrc(const char* a_szPath)
{
    const CFilePtr pFile(Cfopen(a_szPath, "r+b"));
    const uint32_t nLength = pFile->nLast + 1u;
    ASSERT(nLength >= 4);
    std::vector<uint8_t> bytes(nLength - 4);
    if (Cfread(bytes.data(), 1, nLength - 4, pFile.get()) != nLength - 4) {
        SystemError error;
        error.PushMessagef("File Read Error : %s", a_szPath);
        throw error;
    }
    const uint32_t uCrc = Crc32(bytes.data(), bytes.size());
    Cfseek(pFile.get(), -4, 2);
    Cfwrite(&uCrc, 4, 1, pFile.get());
    if (std::fflush(pFile->pStream) != 0 || ::fsync(fileno(pFile->pStream)) != 0) {
        SystemError error;
        error.PushMessagef("File Write Error : %s", a_szPath);
        throw error;
    }
}

}  // namespace

std::string QXSaveFile::GetPath(int32_t a_nSaveSlot)
{
    CheckSlot(a_nSaveSlot);
    char szName[16];
    std::snprintf(szName, sizeof(szName), "QX%02d.sav", static_cast<int>(a_nSaveSlot));
    return GetRegistryStoreDirectory() + szName;
}

bool QXSaveFile::Exists(int32_t a_nSaveSlot)
{
    return ORVFileExist(GetPath(a_nSaveSlot).c_str()) != 0;
}

uint32_t QXSaveFile::GetSize(int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch)
{
    ASSERT(a_nLocalSwitch >= 0 && a_nGlobalSwitch >= 0);
    return kSwitchOffset + 4 * static_cast<uint32_t>(a_nLocalSwitch + a_nGlobalSwitch) + 24 + kCharacterBytes +
           kTailBytes;
}

bool QXSaveFile::ReadHeader(int32_t a_nSaveSlot, QXSaveHeader* a_pHeader)
{
    ASSERT(a_pHeader != NULL);
    if (!Exists(a_nSaveSlot))
        return false;
    const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
    QXSaveHeader header;
    if (!ReadHeaderOf(pFile.get(), &header))
        return false;
    *a_pHeader = header;
    return true;
}

std::string QXSaveFile::GetSlotText(int32_t a_nSaveSlot)
{
    QXSaveHeader header;
    return FormatSlotText(ReadHeader(a_nSaveSlot, &header) ? &header : nullptr);
}

std::string QXSaveFile::FormatSlotText(const QXSaveHeader* a_pHeader)
{
    if (a_pHeader == nullptr)
        return " ";
    const uint32_t nMinutes = a_pHeader->PlayTime / 60000;
    char szText[64];
    std::snprintf(szText, sizeof(szText), "       %s (%d:%d)", a_pHeader->Name, static_cast<int>(nMinutes / 60),
                  static_cast<int>(nMinutes % 60));
    return szText;
}

int32_t QXSaveFile::ReadFieldID(int32_t a_nSaveSlot)
{
    const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
    QXSaveHeader header;
    if (!ReadHeaderOf(pFile.get(), &header))
        ErrorDamaged();
    if (header.Version != QX_SAVE_VERSION)
        ErrorVersion(header.Version);
    return header.FieldID;
}

void QXSaveFile::Write(int32_t a_nSaveSlot, const QXSaveGame& a_rGame)
{
    ASSERT(g_pDM != NULL);
    const std::string strPath = GetPath(a_nSaveSlot);
    const std::string strTemp = strPath + ".tmp";
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), error);

    TempFileGuard guard(strTemp);
    WriteBody(strTemp.c_str(), a_rGame);
    WriteCrc(strTemp.c_str());
    std::filesystem::rename(strTemp, strPath, error);
    if (error) {
        SystemError failure;
        failure.PushMessagef("File Write Error : %s", strPath.c_str());
        throw failure;
    }
    guard.Keep();
}

bool QXSaveFile::Load(int32_t a_nSaveSlot, int32_t a_nFieldID, int32_t a_nLocalSwitch, int32_t a_nGlobalSwitch,
                      QXSaveGame* a_pGame)
{
    ASSERT(a_pGame != NULL);
    ASSERT(g_pDM != NULL);
    const uint32_t nSize = GetSize(a_nLocalSwitch, a_nGlobalSwitch);
    const CFilePtr pFile(Cfopen(GetPath(a_nSaveSlot).c_str(), "rb"));
    // The whole file is read and checked before anything of it is taken.
    if (pFile->nLast + 1u != nSize)
        return false;
    std::vector<uint8_t> bytes(nSize);
    if (Cfread(bytes.data(), 1, nSize, pFile.get()) != nSize)
        return false;
    uint32_t uStored = 0;
    std::memcpy(&uStored, bytes.data() + nSize - 4, 4);
    if (Crc32(bytes.data(), nSize - 4) != uStored)
        return false;

    SaveCursor cursor(bytes, 0);
    const int32_t nVersion = cursor.Int();
    if (nVersion != QX_SAVE_VERSION)
        ErrorVersion(nVersion);
    QXSaveGame game;
    cursor.Bytes(game.Name, QX_FLD_NAME_SIZE);
    game.FieldID = cursor.Int();
    ASSERT(game.FieldID == a_nFieldID);
    cursor.Bytes(&game.Party, sizeof(QXPartyData));
    game.LocalSwitch.resize(static_cast<size_t>(a_nLocalSwitch));
    cursor.Bytes(game.LocalSwitch.data(), 4 * game.LocalSwitch.size());
    game.GlobalSwitch.resize(static_cast<size_t>(a_nGlobalSwitch));
    cursor.Bytes(game.GlobalSwitch.data(), 4 * game.GlobalSwitch.size());
    game.Location = cursor.Vector();
    game.Direction = cursor.Vector();

    // The data manager checks its whole block before it changes a record.
    Cfseek(pFile.get(), static_cast<int32_t>(kSwitchOffset + 4 * (a_nLocalSwitch + a_nGlobalSwitch) + 24), 0);
    g_pDM->LoadCharacters(pFile.get());
    *a_pGame = std::move(game);
    return true;
}

void QXSaveFile::ErrorDamaged()
{
    static const std::string strDamaged = Utf8ToCp949("Save File이 손상되었거나 조작되었습니다!");
    ErrorCritical("%s", strDamaged.c_str());
}
