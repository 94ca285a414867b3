// The picture object: the type of a name, and its choice of reader and writer by type on a handle,
// by name, and the types without one.
#include <gtest/gtest.h>

#include <cstring>

#include "PictureTest.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Pictures/ImaBytes.h"
#include "orvel/Pictures/ImaTga.h"
#include "orvel/Pictures/Imabmp.h"
#include "orvel/Pictures/Imagif.h"
#include "orvel/Pictures/Imajpg.h"
#include "tests/support/AssertionText.h"

TEST(CImageTest, TypeFromTheNamesExtensionInAnyCase)
{
    // Only the text after the last dot decides, and a backslash or slash before it does no harm.
    EXPECT_EQ(CImage::TypeFromName("a\\b.BMP"), CXIMAGE_FORMAT_BMP);
    EXPECT_EQ(CImage::TypeFromName("x.Jpg"), CXIMAGE_FORMAT_JPG);
    EXPECT_EQ(CImage::TypeFromName("x.gif"), CXIMAGE_FORMAT_GIF);
    EXPECT_EQ(CImage::TypeFromName("x.xpm"), CXIMAGE_FORMAT_XPM);
    EXPECT_EQ(CImage::TypeFromName("x.png"), CXIMAGE_FORMAT_PNG);
    EXPECT_EQ(CImage::TypeFromName("dir.tga/x.tGa"), CXIMAGE_FORMAT_TGA);
    // The extension must match as a whole, so the longer spelling is not taken for jpg. In the
    // next line there is no dot, so the name has no extension at all.
    EXPECT_EQ(CImage::TypeFromName("x.jpeg"), CXIMAGE_FORMAT_UNKNOWN);
    EXPECT_EQ(CImage::TypeFromName("bmp"), CXIMAGE_FORMAT_UNKNOWN);
    // A picture object without a picture must still answer its getters with zero, null or unknown,
    // since callers may ask after a failed read.
    CImage empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetRawImage(), nullptr);
    EXPECT_EQ(empty.GetFileType(), CXIMAGE_FORMAT_UNKNOWN);
}

TEST_F(PictureTest, TypesWithoutAReaderFail)
{
    // The file is a good bitmap, so a failure below comes from the type and not from the data.
    WriteLoose(Work(), "pic.bin", datagen::WriteBmp(datagen::PatternPicture(4, 4, 24)));
    for (int nType : {-1, 3, 4, 6, 99}) {
        // Opened anew for each type, so every attempt starts at the beginning of the file.
        CFILE* fp = Cfopen("pic.bin", "rb");
        CImage image;
        EXPECT_EQ(image.ReadFile(fp, nType), 0) << nType;
        EXPECT_FALSE(image.IsValid());
        Cfclose(fp);
    }
    // The right type on the same bytes reads.
    CImage image;
    EXPECT_EQ(ReadBytes(image, datagen::WriteBmp(datagen::PatternPicture(4, 4, 24)), CXIMAGE_FORMAT_BMP), 1);
}

TEST_F(PictureTest, SavingAsGifOrTgaFailsAndLeavesThePicture)
{
    const datagen::Picture picture = datagen::PatternPicture(6, 5, 24);
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(picture), CXIMAGE_FORMAT_BMP), 1);
    // Remembers which implementation object is in use. A save that works may change the picture's
    // type, as saving a bitmap as JPEG does, so a refused one has to be shown to leave the very
    // same object in place.
    const CImageImpl* pBefore = image.GetImplementation();
    for (int nType : {int(CXIMAGE_FORMAT_GIF), int(CXIMAGE_FORMAT_TGA), int(CXIMAGE_FORMAT_PNG), -1}) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(SaveBytes(image, nType, bytes), 0) << nType;
        // The type is refused before anything is written, so no partial file content appears.
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(image.GetImplementation(), pBefore);
        EXPECT_EQ(image.GetFileType(), CXIMAGE_FORMAT_BMP);
        ExpectPicture(image, picture);
    }
    // Nothing to write without a picture.
    CImage empty;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(SaveBytes(empty, CXIMAGE_FORMAT_BMP, bytes), 0);
}

TEST_F(PictureTest, FailedReadLeavesNoPicture)
{
    CImage image;
    // A good picture is loaded first, so that the failed read has something to discard. Keeping
    // the old picture would let a caller mistake it for the new one.
    ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(datagen::PatternPicture(4, 4, 24)), CXIMAGE_FORMAT_BMP), 1);
    std::vector<uint8_t> bad = datagen::WriteBmp(datagen::PatternPicture(4, 4, 24));
    // Changes the low byte of the bit count, which turns depth 24 into 7.
    bad[datagen::BMP_BIT_COUNT] = 7;
    EXPECT_EQ(ReadBytes(image, bad, CXIMAGE_FORMAT_BMP), 0);
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetRawImage(), nullptr);
}

TEST_F(PictureTest, NullHandleOrNameIsAFailedAssertion)
{
    CImage image;
    // The casts choose the overload, as a bare nullptr would fit both the handle and the name. The
    // text compared is the asserted expression, so renaming the parameter breaks this test.
    EXPECT_EQ(FailedAssertion([&] { image.ReadFile(static_cast<CFILE*>(nullptr), CXIMAGE_FORMAT_BMP); }), "fp");
    EXPECT_EQ(FailedAssertion([&] { image.ReadFile(static_cast<const char*>(nullptr), CXIMAGE_FORMAT_BMP); }),
              "imageFileName");
    struct Case {
        std::unique_ptr<CImageImpl> pImpl;
        const char* szFile;
    };
    // A plain array, because the cases hold unique pointers and could not be copied out of a
    // vector's initializer list.
    Case cases[4] = {{std::make_unique<CImageBMP>(), "orvel/Pictures/Imabmp.cpp"},
                     {std::make_unique<CImageGIF>(), "orvel/Pictures/Imagif.cpp"},
                     {std::make_unique<CImageJPG>(), "orvel/Pictures/Imajpg.cpp"},
                     {std::make_unique<CImageTGA>(), "orvel/Pictures/ImaTga.cpp"}};
    for (Case& c : cases) {
        // Caught by hand because the file of the assertion is checked too: each reader has to make
        // the check in its own source file.
        try {
            c.pImpl->ReadFile(static_cast<CFILE*>(nullptr));
            // Reached only if the null handle raised nothing.
            ADD_FAILURE() << c.szFile;
        } catch (const AssertionFailedException& e) {
            EXPECT_EQ(e.GetExpression(), "fp");
            EXPECT_NE(e.GetFile().find(c.szFile), std::string::npos) << e.GetFile();
        }
        EXPECT_EQ(FailedAssertion([&] { c.pImpl->ReadFile(static_cast<const char*>(nullptr)); }), "imageFileName");
    }
}

TEST_F(PictureTest, ReadingByName)
{
    // BMP and TGA by name: the path itself, outside the roots.
    const datagen::Picture picture = datagen::PatternPicture(4, 3, 24);
    const auto outside = m_Temp.Path() / "Outside";
    std::filesystem::create_directories(outside);
    WriteLoose(outside, "p.bmp", datagen::WriteBmp(picture));
    WriteLoose(outside, "p.TGA", datagen::WriteTga(picture));
    WriteLoose(Work(), "root.bmp", datagen::WriteBmp(picture));
    for (const char* szName : {"p.bmp", "p.TGA"}) {
        CImage image;
        // The type comes from the extension, in either case, and the full path is opened as given.
        EXPECT_EQ(image.ReadFile((outside / szName).c_str()), 1) << szName;
        ExpectPicture(image, picture);
    }
    CImage image;
    // The file does exist under the work root, so this shows that a bitmap's name is not resolved
    // against it.
    EXPECT_EQ(image.ReadFile("root.bmp"), 0) << "not looked for under the work root";
    EXPECT_EQ(image.ReadFile((outside / "missing.bmp").c_str()), 0);

    // GIF and JPEG by name go through the file layer: a name under the work root.
    const datagen::Picture indexed = datagen::PatternPicture(4, 3, 8, 8);
    WriteLoose(Work(), "Pic/a.gif", datagen::WriteGif(indexed));
    WriteLoose(Work(), "Pic/a.jpg", datagen::WriteJpeg(datagen::PatternPicture(4, 3, 24)));
    // Written with a slash and read with a backslash, so the file layer has to translate the
    // separator.
    EXPECT_EQ(image.ReadFile("Pic\\a.gif"), 1);
    ExpectPicture(image, indexed);
    EXPECT_EQ(image.ReadFile("Pic\\a.jpg"), 1);
    EXPECT_EQ(image.GetFileType(), CXIMAGE_FORMAT_JPG);
    // A missing file is reported differently by type: BMP returns 0 above, while JPEG lets the
    // file layer's SystemError through. Callers that read by name must be ready for both.
    EXPECT_THROW(image.ReadFile("Pic\\missing.jpg"), SystemError);

    // Types the kit cannot read.
    WriteLoose(outside, "p.png", datagen::WriteBmp(picture));
    // The content is a readable bitmap, so the extension alone causes the refusal. The read with
    // an explicit type at the end succeeds on this same file.
    EXPECT_EQ(image.ReadFile((outside / "p.png").c_str()), 0);
    EXPECT_EQ(image.ReadFile((outside / "p.xpm").c_str()), 0);
    EXPECT_EQ(image.ReadFile((outside / "p").c_str()), 0);
    // An explicit type wins over the extension.
    EXPECT_EQ(image.ReadFile((outside / "p.png").c_str(), CXIMAGE_FORMAT_BMP), 1);
}

TEST_F(PictureTest, SavingByName)
{
    const datagen::Picture picture = datagen::PatternPicture(4, 3, 24);
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(picture), CXIMAGE_FORMAT_BMP), 1);
    const auto path = m_Temp.Path() / "saved.bmp";
    // With a name, type -1 means that the extension decides. With a handle there is no such choice
    // and -1 is refused.
    EXPECT_EQ(image.SaveFile(path.c_str(), -1), 1);
    CImage again;
    EXPECT_EQ(again.ReadFile(path.c_str()), 1);
    ExpectPicture(again, picture);
    EXPECT_EQ(image.SaveFile("saved.jpg", -1), 1);
    // The bitmap went to the path as given, but the JPEG goes through the file layer and lands
    // under the work root.
    EXPECT_TRUE(std::filesystem::exists(Work() / "saved.jpg"));
}

TEST_F(PictureTest, ReadsFromPreloadedBuffers)
{
    const datagen::Picture indexed = datagen::PatternPicture(9, 6, 8, 32);
    const datagen::Picture full = datagen::PatternPicture(9, 6, 24);
    struct Case {
        const char* szName;
        int nType;
        std::vector<uint8_t> bytes;
        // Null where the format loses detail. A JPEG does not give back the exact colours, so then
        // only the width is compared.
        const datagen::Picture* pPicture;
    };
    const Case cases[] = {
        {"Pre\\a.bmp", CXIMAGE_FORMAT_BMP, datagen::WriteBmp(indexed), &indexed},
        {"Pre\\b.bmp", CXIMAGE_FORMAT_BMP, datagen::WriteBmp(full, false), &full},
        {"Pre\\c.tga", CXIMAGE_FORMAT_TGA, datagen::WriteTga(full), &full},
        {"Pre\\d.gif", CXIMAGE_FORMAT_GIF, datagen::WriteGif(indexed), &indexed},
        {"Pre\\e.jpg", CXIMAGE_FORMAT_JPG, datagen::WriteJpeg(full), nullptr},
    };
    for (const Case& c : cases) {
        std::string strLoose = c.szName;
        // Index 3 is the backslash after the three letters of the folder name. The file is written
        // with a slash and asked for with the backslash.
        strLoose[3] = '/';
        WriteLoose(Work(), strLoose, c.bytes);
        // Loads the file ahead of time, so that the following Cfopen returns a handle on memory.
        g_pLM->Open(c.szName);
        CFILE* fp = Cfopen(c.szName, "rb");
        // Without this check the test could pass by reading from disk and never reach the buffer
        // path.
        EXPECT_EQ(fp->Type, FT_BUFFER);
        CImage image;
        EXPECT_EQ(image.ReadFile(fp, c.nType), 1) << c.szName;
        Cfclose(fp);
        if (c.pPicture != nullptr)
            ExpectPicture(image, *c.pPicture);
        else
            EXPECT_EQ(image.GetWidth(), 9);
    }
    // Offsets beyond a buffer are refused as beyond a file.
    std::vector<uint8_t> bad = datagen::WriteBmp(full);
    // The whole bitmap has 54 + 6 * 28 = 222 bytes, so this offset points far past the end of the
    // buffer.
    ImaPut32(bad.data() + datagen::BMP_OFF_BITS, 5000);
    WriteLoose(Work(), "Pre/f.bmp", bad);
    g_pLM->Open("Pre\\f.bmp");
    CFILE* fp = Cfopen("Pre\\f.bmp", "rb");
    EXPECT_EQ(fp->Type, FT_BUFFER);
    CImage image;
    EXPECT_EQ(image.ReadFile(fp, CXIMAGE_FORMAT_BMP), 0);
    Cfclose(fp);
}
