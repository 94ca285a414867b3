/*
 * Turns a type code and number into a file name and reads the file's header, and for sounds the
 * sample data, through the file layer. The readers report failure as a text and success as an
 * empty string, so the caller decides how to raise it. The output record may be partly filled
 * after a failure and is then not to be used.
 */
#include "QXAlpha/Engine/Objects/QXSoundFileReader.h"

#include <memory>

#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFile.h"

namespace {

std::string LoadingFailed(const std::string& a_strName)
{
    return "[" + a_strName + "] Loading Failed!!";
}

// The length a handle keeps: an empty file has length 0.
uint32_t FileLength(const CFILE* a_pFile)
{
    return a_pFile->nLast + 1u;
}

template <class T>
bool ReadValue(T& a_rValue, CFILE* a_pFile)
{
    // Cfread's result is compared with a byte count, not an item count as fread would give.
    return Cfread(&a_rValue, sizeof(T), 1, a_pFile) == sizeof(T);
}

}  // namespace

std::string QXMediaFileName(uint16_t a_nType, int32_t a_nID)
{
    char szName[ORV_MAX_PATH] = {};
    CLoadManager::GetFileName(a_nType, static_cast<uint32_t>(a_nID), szName);
    return szName;
}

std::string ReadSoundFile(uint16_t a_nType, int32_t a_nID, QXSoundData& a_rData)
{
    const std::string strName = QXMediaFileName(a_nType, a_nID);
    CFilePtr pFile(Cfopen(strName.c_str(), "rb"));
    if (pFile == nullptr)
        return LoadingFailed(strName);
    // A file shorter than its header has no sample data to give.
    const uint32_t nLength = FileLength(pFile.get());
    if (nLength < QX_SOUND_HEADER_SIZE)
        return LoadingFailed(strName);
    // The first 8 bytes are skipped; the reads below run on without another seek, so together they
    // must end at QX_SOUND_HEADER_SIZE, where the samples start.
    Cfseek(pFile.get(), 8, 0);
    if (!ReadValue(a_rData.nHeader1, pFile.get()) || !ReadValue(a_rData.nHeader2, pFile.get()) ||
        Cfread(a_rData.Header, 1, QX_SOUND_HEADER_BLOCK, pFile.get()) != QX_SOUND_HEADER_BLOCK)
        return LoadingFailed(strName);
    // The length check above keeps this from wrapping: 100 bytes leave 44 of samples, and exactly
    // 56 leave none, which is a success without a read.
    a_rData.Data.resize(nLength - QX_SOUND_HEADER_SIZE);
    if (!a_rData.Data.empty() &&
        Cfread(a_rData.Data.data(), 1, static_cast<uint32_t>(a_rData.Data.size()), pFile.get()) != a_rData.Data.size())
        return LoadingFailed(strName);
    return std::string();
}

std::string QXVoiceHeaderName(const std::string& a_strName)
{
    std::string strName = a_strName;
    // The dot stays in place, so "0012.mp3" gives "0012.svd"; a name under three characters comes
    // back unchanged.
    if (strName.size() >= 3)
        strName.replace(strName.size() - 3, 3, "svd");
    return strName;
}

std::string ReadVoiceHeader(const std::string& a_strName, QXVoiceHeader& a_rHeader)
{
    CFilePtr pFile(Cfopen(a_strName.c_str(), "rb"));
    if (pFile == nullptr || FileLength(pFile.get()) < QX_SOUND_HEADER_SIZE)
        return LoadingFailed(a_strName);
    Cfseek(pFile.get(), 8, 0);
    if (!ReadValue(a_rHeader.nHeader, pFile.get()) || !ReadValue(a_rHeader.nFilter, pFile.get()) ||
        Cfread(a_rHeader.FilterValues, sizeof(int32_t), QX_VOICE_FILTER_VALUES, pFile.get()) !=
            sizeof(a_rHeader.FilterValues))
        return LoadingFailed(a_strName);
    return std::string();
}
