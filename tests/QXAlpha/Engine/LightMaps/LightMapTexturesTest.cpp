/*
 * Uploads light map pages through a recording renderer and checks the chosen texture format, the
 * bytes handed over and the texture names. The recorder passes each upload to its base class,
 * which logs the call, and then keeps a copy of the pixels. Each test uploads pages, compares
 * calls and bytes, and deletes the textures so that the live count returns to 0.
 */
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/LightMapTextures.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/RecordingOrvel.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Keeps the bytes of each upload.
class UploadRecorder : public RecordingOrvel {
public:
    void orvTexImage2D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVsizei height,
                       ORVint border, ORVenum format, ORVenum type, const void* pixels) override
    {
        RecordingOrvel::orvTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
        // The size assumes tightly packed rows, with four bytes a texel for GL_BGRA and three for
        // other formats.
        const size_t nBytes = static_cast<size_t>(width) * height * (format == GL_BGRA ? 4 : 3);
        const auto* p = static_cast<const uint8_t*>(pixels);
        // The pixels are copied because the caller's buffer need not outlive the call.
        Uploads.emplace_back(p, p + nBytes);
    }
    std::vector<std::vector<uint8_t>> Uploads;
};

// A 2 x 2 page whose first texel is red 10, green 20, blue 30.
std::vector<uint8_t> kTexels = {10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9};

QXLightMapPage TwoByTwo(uint8_t* a_pTexels)
{
    // The page only borrows a_pTexels, so the caller must keep the vector alive until the upload
    // is done.
    return QXLightMapPage{3, 0, 2, nullptr, a_pTexels};
}

TEST(LightMapTexturesTest, PagesUseTheFirstFormatTheRendererTakes)
{
    struct Case {
        std::set<ORVuint> formats;
        ORVenum nInternal;
        ORVenum nFormat;
        std::vector<uint8_t> first;
    };
    // The order of preference is RGB5, RGB5_A1, RGB8, RGBA8, and each case removes the format that
    // won before it. Formats with alpha upload as BGRA, so red and blue swap and an alpha of 255
    // is added: 10, 20, 30 becomes 30, 20, 10, 255. With nothing supported, RGBA8 is still used.
    const Case cases[] = {
        {{GL_RGB5, GL_RGB5_A1, GL_RGB8, GL_RGBA8}, GL_RGB5, GL_RGB, {10, 20, 30, 1, 2, 3}},
        {{GL_RGB5_A1, GL_RGB8, GL_RGBA8}, GL_RGB5_A1, GL_BGRA, {30, 20, 10, 255, 3, 2, 1, 255}},
        {{GL_RGB8, GL_RGBA8}, GL_RGB8, GL_RGB, {10, 20, 30, 1, 2, 3}},
        {{GL_RGBA8}, GL_RGBA8, GL_BGRA, {30, 20, 10, 255, 3, 2, 1, 255}},
        {{}, GL_RGBA8, GL_BGRA, {30, 20, 10, 255, 3, 2, 1, 255}},
    };
    for (const Case& c : cases) {
        UploadRecorder orvel;
        orvel.m_SupportedFormats = c.formats;
        // A fresh copy for each case keeps kTexels unchanged whatever happens through the pointer.
        std::vector<uint8_t> texels = kTexels;
        const QXLightMapPage page = TwoByTwo(texels.data());
        std::vector<ORVuint> names = UploadLightMapPages(&orvel, &page, 1);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(orvel.CallsOf("orvTexImage2D"),
                  std::vector<std::string>{RecordingOrvel::Line("orvTexImage2D", GL_TEXTURE_2D, 0, c.nInternal, 2, 2, 0,
                                                                c.nFormat, GL_UNSIGNED_BYTE)});
        ASSERT_EQ(orvel.Uploads.size(), 1u);
        const std::vector<uint8_t> first(orvel.Uploads[0].begin(), orvel.Uploads[0].begin() + c.first.size());
        EXPECT_EQ(first, c.first) << std::hex << c.nInternal;
        // Four texels take 4 * 4 = 16 bytes as BGRA or 4 * 3 = 12 as RGB.
        EXPECT_EQ(orvel.Uploads[0].size(), c.nFormat == GL_BGRA ? 16u : 12u);
        DeleteLightMapTextures(&orvel, names);
        EXPECT_EQ(orvel.LiveTextures(), 0u);
    }
}

TEST(LightMapTexturesTest, EveryPageHasItsOwnTextureInPageOrder)
{
    UploadRecorder orvel;
    std::vector<uint8_t> texels = kTexels;
    // The middle page has side 0 and no texels, yet it must keep its place in the names so that a
    // page index still finds its texture.
    const QXLightMapPage pages[3] = {TwoByTwo(texels.data()), QXLightMapPage{3, 0, 0, nullptr, nullptr},
                                     TwoByTwo(texels.data())};
    std::vector<ORVuint> names = UploadLightMapPages(&orvel, pages, 3);
    ASSERT_EQ(names.size(), 3u);
    // The set drops duplicates, so a size of 3 proves the names differ.
    EXPECT_EQ(std::set<ORVuint>(names.begin(), names.end()).size(), 3u);
    EXPECT_EQ(orvel.LiveTextures(), 3u);
    EXPECT_EQ(orvel.Uploads.size(), 2u);  // the empty page is named but not uploaded
    const std::vector<std::string> expectedParameters = {
        RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
        RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
        RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP),
        RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP),
    };
    std::vector<std::string> parameters = orvel.CallsOf("orvTexParameteri");
    // Four parameters for each of the two uploaded pages; the empty page sets none.
    ASSERT_EQ(parameters.size(), 8u);
    parameters.resize(4);
    EXPECT_EQ(parameters, expectedParameters);
    DeleteLightMapTextures(&orvel, names);
    // Deleting also empties the caller's vector, so no stale names remain in it.
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(orvel.LiveTextures(), 0u);
}

}  // namespace
