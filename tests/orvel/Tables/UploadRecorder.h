// The recording renderer keeping the pixels of every texture upload and colour table, and the
// texture-file fixtures of the texture tests.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "orvel/Pictures/CImage.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

class UploadRecorder : public RecordingOrvel {
public:
    struct Upload {
        bool bMipmaps;
        ORVint nInternal;
        ORVsizei nWidth, nHeight;
        ORVenum nFormat;
        std::vector<uint8_t> Data;
    };
    std::vector<Upload> m_Uploads;
    std::vector<uint8_t> m_ColorTable;

    void orvTexImage2D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVsizei height,
                       ORVint border, ORVenum format, ORVenum type, const void* pixels) override;
    ORVint orvBuild2DMipmaps(ORVenum target, ORVint internalFormat, ORVsizei width, ORVsizei height, ORVenum format,
                             ORVenum type, const void* data) override;
    void orvColorTableEXT(ORVenum target, ORVenum internalFormat, ORVsizei width, ORVenum format, ORVenum type,
                          const void* table) override;

    const Upload& Last() const { return m_Uploads.back(); }

private:
    void Keep(bool a_bMipmaps, ORVint a_nInternal, ORVsizei a_nWidth, ORVsizei a_nHeight, ORVenum a_nFormat,
              const void* a_pData);
};

class TextureTest : public FileLayerTest {
protected:
    void TearDown() override;
    // Writes Work/Txrs/<id>.txr with the picture of that type.
    void WriteTxr(uint32_t a_nId, uint32_t a_nType, const std::vector<uint8_t>& a_Picture);
    // The texture's references are given back through the table at the end of the test.
    void Release(int a_nHandle);

    UploadRecorder m_Orvel;
    std::set<int> m_Handles;
};
