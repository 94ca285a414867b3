/*
 * Copies the pixels and colour tables handed to the renderer, so that tests can inspect them after
 * the loader has freed its buffers. Each override first passes the call to the recording base,
 * which logs it, and then stores the data; both upload routes meet in Keep. The fixture writes
 * numbered texture files and collects table handles during a test, and its TearDown gives back
 * their references.
 */
#include "UploadRecorder.h"

#include <cstdio>

#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"

namespace {

// Covers only the formats the loader is expected to use; another format would be counted as four
// bytes.
size_t BytesPerPixel(ORVenum a_nFormat)
{
    switch (a_nFormat) {
    case GL_COLOR_INDEX:
        return 1;
    case GL_BGR_EXT:
        return 3;
    default:
        return 4;  // GL_RGBA, GL_BGRA_EXT
    }
}

}  // namespace

void UploadRecorder::Keep(bool a_bMipmaps, ORVint a_nInternal, ORVsizei a_nWidth, ORVsizei a_nHeight, ORVenum a_nFormat,
                          const void* a_pData)
{
    const auto* p = static_cast<const uint8_t*>(a_pData);
    // Assumes byte components and rows without padding: 4 x 4 in GL_BGR_EXT copies 48 bytes.
    const size_t nBytes = static_cast<size_t>(a_nWidth) * static_cast<size_t>(a_nHeight) * BytesPerPixel(a_nFormat);
    m_Uploads.push_back({a_bMipmaps, a_nInternal, a_nWidth, a_nHeight, a_nFormat, std::vector<uint8_t>(p, p + nBytes)});
}

void UploadRecorder::orvTexImage2D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVsizei height,
                                   ORVint border, ORVenum format, ORVenum type, const void* pixels)
{
    RecordingOrvel::orvTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    Keep(false, internalFormat, width, height, format, pixels);
}

ORVint UploadRecorder::orvBuild2DMipmaps(ORVenum target, ORVint internalFormat, ORVsizei width, ORVsizei height,
                                         ORVenum format, ORVenum type, const void* data)
{
    RecordingOrvel::orvBuild2DMipmaps(target, internalFormat, width, height, format, type, data);
    Keep(true, internalFormat, width, height, format, data);
    // Zero is the success result of the GLU call of this kind.
    return 0;
}

void UploadRecorder::orvColorTableEXT(ORVenum target, ORVenum internalFormat, ORVsizei width, ORVenum format,
                                      ORVenum type, const void* table)
{
    RecordingOrvel::orvColorTableEXT(target, internalFormat, width, format, type, table);
    const auto* p = static_cast<const uint8_t*>(table);
    // Entries are taken as four bytes each, whatever the format argument says.
    m_ColorTable.assign(p, p + static_cast<size_t>(width) * 4);
}

void TextureTest::TearDown()
{
    // Every reference the test took, so that the table is empty for the next test.
    for (int nHandle : m_Handles) {
        // The count is read once, before the first delete, because the entry may be gone after the
        // last one.
        for (int32_t n = GetORVTexture(nHandle)->refcount; n > 0; --n)
            DeleteORVTexture(&m_Orvel, nHandle);
    }
    FileLayerTest::TearDown();
}

void TextureTest::WriteTxr(uint32_t a_nId, uint32_t a_nType, const std::vector<uint8_t>& a_Picture)
{
    char szName[32];
    // The id is padded to four digits, so 7 becomes Txrs/0007.txr.
    std::snprintf(szName, sizeof szName, "Txrs/%04u.txr", a_nId);
    WriteLoose(Work(), szName, datagen::WriteTxr(a_nType, a_Picture));
}

void TextureTest::Release(int a_nHandle)
{
    // A set keeps a handle noted twice from being visited again after its entry is gone.
    m_Handles.insert(a_nHandle);
}
