/*
 * Pictures travel between byte vectors and CImage through loose files in the work folder, as
 * ReadFile and SaveFile are handed an engine file handle here.
 */
#include "PictureTest.h"

#include <cstdlib>

int PictureTest::ReadBytes(CImage& a_Image, const std::vector<uint8_t>& a_Bytes, int a_nType, const char* a_szName)
{
    WriteLoose(Work(), a_szName, a_Bytes);
    CFILE* fp = Cfopen(a_szName, "rb");
    const int nResult = a_Image.ReadFile(fp, a_nType);
    Cfclose(fp);
    return nResult;
}

int PictureTest::SaveBytes(CImage& a_Image, int a_nType, std::vector<uint8_t>& a_Bytes, const char* a_szName)
{
    CFILE* fp = Cfopen(a_szName, "wb");
    const int nResult = a_Image.SaveFile(fp, a_nType);
    Cfclose(fp);
    // Read back only after Cfclose, so that the whole output is in the file.
    a_Bytes = ReadFileBytes(Work() / a_szName);
    return nResult;
}

std::vector<int> ColourAt(const CImage& a_Image, int32_t a_nX, int32_t a_nY)
{
    uint8_t r = 0, g = 0, b = 0;
    // GetPixelRGB counts rows from the bottom: with height 4, y 0 asks for row 3. A failed lookup
    // gives an empty vector, which the size check in ExpectPicture catches before indexing.
    if (!a_Image.GetImplementation()->GetPixelRGB(a_nX, a_Image.GetHeight() - 1 - a_nY, &r, &g, &b))
        return {};
    return {r, g, b};
}

void ExpectPicture(const CImage& a_Image, const datagen::Picture& a_Picture, int a_nTolerance)
{
    ASSERT_TRUE(a_Image.IsValid());
    ASSERT_EQ(a_Image.GetWidth(), a_Picture.nWidth);
    ASSERT_EQ(a_Image.GetHeight(), a_Picture.nHeight);
    int nWorst = 0;
    for (int32_t y = 0; y < a_Picture.nHeight; ++y) {
        for (int32_t x = 0; x < a_Picture.nWidth; ++x) {
            const uint8_t* p = a_Picture.At(x, y);
            // Grey is the default and stays for depth 8 without a palette; with one, p[0] is an
            // index into it.
            std::vector<int> expected = {p[0], p[0], p[0]};
            if (a_Picture.nDepth == 8 && !a_Picture.Palette.empty())
                expected = {a_Picture.Palette[p[0]][0], a_Picture.Palette[p[0]][1], a_Picture.Palette[p[0]][2]};
            else if (a_Picture.nDepth != 8)
                expected = {p[0], p[1], p[2]};
            const std::vector<int> actual = ColourAt(a_Image, x, y);
            ASSERT_EQ(actual.size(), 3u) << x << "," << y;
            for (int c = 0; c < 3; ++c)
                nWorst = std::max(nWorst, std::abs(actual[static_cast<size_t>(c)] - expected[static_cast<size_t>(c)]));
            // An exact comparison stops at the first wrong pixel and names it; otherwise only the
            // worst channel difference is judged, after the loops.
            if (a_nTolerance == 0) {
                ASSERT_EQ(actual, expected) << x << "," << y;
            }
        }
    }
    EXPECT_LE(nWorst, a_nTolerance);
}
