// JPEG pictures through libjpeg on engine file handles: colour and grey reading, streams cut short
// or empty, writing, and failures inside libjpeg's callbacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "PictureTest.h"
#include "orvel/Pictures/Imajpg.h"
#include "orvel/Pictures/JpegCfile.h"

namespace {

// Four flat quarters: red, green (top), blue, white (bottom); top-down rows.
datagen::Picture Quarters(int32_t a_nSide, int a_nDepth)
{
    datagen::Picture picture;
    picture.nWidth = picture.nHeight = a_nSide;
    picture.nDepth = a_nDepth;
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The palette keeps the order of the quarters, so a pixel's index is simply the number of its
    // quarter.
    if (a_nDepth == 8) {
        for (const auto& c : colours)
            picture.Palette.push_back({c[0], c[1], c[2]});
    }
    for (int32_t y = 0; y < a_nSide; ++y) {
        for (int32_t x = 0; x < a_nSide; ++x) {
            // The lower half adds 2 and the right half adds 1. With side 32, pixel (20, 3) is in
            // quarter 1, green, and (20, 20) is in quarter 3, white.
            const int q = (y >= a_nSide / 2 ? 2 : 0) + (x >= a_nSide / 2 ? 1 : 0);
            if (a_nDepth == 8) {
                picture.Pixels.push_back(static_cast<uint8_t>(q));
                continue;
            }
            picture.Pixels.insert(picture.Pixels.end(), colours[q], colours[q] + 3);
            // The fourth byte is a fixed filler. JPEG keeps no alpha, so it must not affect the
            // colours after saving.
            if (a_nDepth == 32)
                picture.Pixels.push_back(7);
        }
    }
    return picture;
}

void ExpectQuarters(const CImage& a_Image, int a_nTolerance)
{
    // The width serves for both directions, so the picture has to be square.
    const int32_t n = a_Image.GetWidth();
    // The probes sit in the middle of each quarter, at 8 and 24 for side 32, away from the edges
    // where JPEG blurs neighbouring colours.
    const int32_t probes[4][2] = {{n / 4, n / 4}, {3 * n / 4, n / 4}, {n / 4, 3 * n / 4}, {3 * n / 4, 3 * n / 4}};
    const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int q = 0; q < 4; ++q) {
        const std::vector<int> colour = ColourAt(a_Image, probes[q][0], probes[q][1]);
        // Stops before the channels are indexed. An ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_EQ(colour.size(), 3u);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(colour[static_cast<size_t>(c)], expected[q][c], a_nTolerance)
                << "quarter " << q << " channel " << c;
    }
}

// A level depends on the column alone and runs from 0 at the left to 255 at the right: with width
// 40, column 1 gives 6 and column 39 gives 255. The width must be at least 2, as the division is
// by width - 1.
datagen::Picture GreyRamp(int32_t a_nWidth, int32_t a_nHeight)
{
    datagen::Picture picture;
    picture.nWidth = a_nWidth;
    picture.nHeight = a_nHeight;
    picture.nDepth = 8;
    for (int32_t y = 0; y < a_nHeight; ++y)
        for (int32_t x = 0; x < a_nWidth; ++x)
            picture.Pixels.push_back(static_cast<uint8_t>(x * 255 / (a_nWidth - 1)));
    return picture;
}

// A stream handle made by hand over a stream the file layer cannot read or flush.
struct RawHandle {
    CFILE file{};
    // The open can fail and leave a null stream, so the tests check pStream before they use the
    // handle.
    explicit RawHandle(const char* a_szPath, const char* a_szMode)
    {
        file.Type = FT_FILE;
        file.pStream = std::fopen(a_szPath, a_szMode);
        file.nLast = 100000;
        std::snprintf(file.szPath, sizeof file.szPath, "%s", a_szPath);
    }
    // Closes the stream even when a failed assertion or an exception leaves the test early. The
    // handle is the stream's single owner and must not be copied, or the stream would be closed
    // twice.
    ~RawHandle()
    {
        if (file.pStream != nullptr)
            std::fclose(file.pStream);
    }
};

}  // namespace

TEST_F(PictureTest, ColourJpegBecomesEightBitsWithAtMost128Colours)
{
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteJpeg(Quarters(32, 24)), CXIMAGE_FORMAT_JPG), 1);
    EXPECT_EQ(image.GetDepth(), 8);
    EXPECT_EQ(image.GetWidth(), 32);
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_LE(image.GetPalette()->GetSize(), 128);
    // Four clearly different quarters cannot be shown with fewer than four colours, so the
    // reduction must not merge them.
    EXPECT_GE(image.GetPalette()->GetSize(), 4);
    // The tolerance covers both the JPEG loss and the reduction to the palette.
    ExpectQuarters(image, 24);

    // Many colours still give no more than 128.
    CImage busy;
    ASSERT_EQ(ReadBytes(busy, datagen::WriteJpeg(datagen::PatternPicture(64, 64, 24)), CXIMAGE_FORMAT_JPG), 1);
    EXPECT_EQ(busy.GetPalette()->GetSize(), 128);
    // A complete stream leaves no message, which is how a caller tells it from one that was cut
    // short.
    EXPECT_EQ(busy.GetLastError(), "");
}

TEST_F(PictureTest, GreyJpegGetsA256StepGreyPalette)
{
    const datagen::Picture ramp = GreyRamp(40, 8);
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteJpeg(ramp, 95), CXIMAGE_FORMAT_JPG), 1);
    EXPECT_EQ(image.GetDepth(), 8);
    ASSERT_EQ(image.GetPalette()->GetSize(), 256);
    // Entry i has to be the grey level i itself, so that the decoded samples can serve as indexes
    // without conversion.
    for (int i : {0, 1, 77, 255}) {
        uint8_t r = 0, g = 0, b = 0;
        ASSERT_TRUE(image.GetPalette()->GetRGB(i, &r, &g, &b));
        EXPECT_EQ(r, i);
        EXPECT_EQ(g, i);
        EXPECT_EQ(b, i);
    }
    ExpectPicture(image, ramp, 6);
}

TEST_F(PictureTest, JpegCutShortReadsWhatThereIsWithAWarning)
{
    const std::vector<uint8_t> full = datagen::WriteJpeg(datagen::PatternPicture(64, 64, 24));
    // The first half keeps the header, so the size is known and decoding can begin.
    const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(full.size() / 2));
    CImage image;
    // The read counts as a success and the picture has its full size. Only the message shows that
    // part of the pixels is missing, so a caller who needs a complete picture must look at it.
    ASSERT_EQ(ReadBytes(image, cut, CXIMAGE_FORMAT_JPG), 1);
    EXPECT_EQ(image.GetLastError(), "Premature end of JPEG file");
    EXPECT_EQ(image.GetWidth(), 64);
    EXPECT_EQ(image.GetHeight(), 64);
}

TEST_F(PictureTest, JpegEmptyOrDamagedFails)
{
    CImage image;
    EXPECT_EQ(ReadBytes(image, {}, CXIMAGE_FORMAT_JPG), 0);
    // With no bytes at all there is no header to work from, so this is an error, unlike the
    // warning for a cut stream.
    EXPECT_EQ(image.GetLastError(), "Empty input file");
    EXPECT_FALSE(image.IsValid());

    EXPECT_EQ(ReadBytes(image, {'G', 'I', 'F', '8', '9', 'a'}, CXIMAGE_FORMAT_JPG), 0);
    // Only part of the text is compared, because libjpeg adds the two bytes it found.
    EXPECT_NE(image.GetLastError().find("Not a JPEG file"), std::string::npos) << image.GetLastError();

    // A header whose size the kit would refuse is refused before decoding.
    std::vector<uint8_t> huge = datagen::WriteJpeg(datagen::PatternPicture(8, 8, 24));
    // Begins after the two bytes of the start marker. The bound keeps i + 8, the last byte
    // written, inside the data.
    for (size_t i = 2; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // start of frame: height and width follow
            // After the marker come two length bytes and one for precision, so height is at i + 5
            // and width at i + 7. Both become 65535.
            huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xFF;
            break;
        }
    }
    EXPECT_EQ(ReadBytes(image, huge, CXIMAGE_FORMAT_JPG), 0);
}

TEST_F(PictureTest, JpegWrittenAtQuality30AsRGB)
{
    for (int nDepth : {24, 32, 8}) {
        CImage image;
        ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(Quarters(32, nDepth)), CXIMAGE_FORMAT_BMP), 1);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(SaveBytes(image, CXIMAGE_FORMAT_JPG, bytes), 1) << nDepth;
        // Saving in another format also changes the picture held in memory, so it now reports the
        // new type.
        EXPECT_EQ(image.GetFileType(), CXIMAGE_FORMAT_JPG);

        // libjpeg's own reading: three components, and quality 30's first luminance step (16 x 166%).
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        // The standard error manager ends the process on a fatal error.
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        // libjpeg reads straight from this memory, so bytes must stay unchanged until the
        // decompressor is destroyed.
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
        EXPECT_EQ(cinfo.num_components, 3);
        // The scale for quality 30 is 5000 / 30 = 166 in whole numbers, and (16 * 166 + 50) / 100
        // = 27.
        EXPECT_EQ(cinfo.quant_tbl_ptrs[0]->quantval[0], 27);
        jpeg_destroy_decompress(&cinfo);

        CImage again;
        ASSERT_EQ(ReadBytes(again, bytes, CXIMAGE_FORMAT_JPG, "again.jpg"), 1);
        // A wider tolerance than when reading alone, since the colours have been through quality
        // 30 and then the reduced palette.
        ExpectQuarters(again, 40);
    }
}

TEST_F(PictureTest, JpegWriteErrorReturnsZeroInsteadOfEndingTheProcess)
{
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(Quarters(8, 24)), CXIMAGE_FORMAT_BMP), 1);
    RawHandle full("/dev/full", "wb");  // every flush fails
    ASSERT_NE(full.file.pStream, nullptr);
    // libjpeg's own handler would call exit here. The writer has to replace it and turn the error
    // into a return value, with the text kept for GetLastError.
    EXPECT_EQ(image.SaveFile(&full.file, CXIMAGE_FORMAT_JPG), 0);
    EXPECT_EQ(image.GetLastError(), "Output file write error --- out of disk space?");
}

TEST_F(PictureTest, FileLayerFailuresInsideDecodersReachTheCaller)
{
    const auto dir = Work() / "folder";
    std::filesystem::create_directories(dir);
    for (int nType : {CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF}) {
        RawHandle folder(dir.c_str(), "rb");  // opens, but every read fails
        ASSERT_NE(folder.file.pStream, nullptr);
        CImage image;
        // An error of the file layer passes through libjpeg's or the GIF reader's code as an
        // exception, while damaged data gives 0. A caller therefore has to handle both ways of
        // failing.
        EXPECT_THROW(image.ReadFile(&folder.file, nType), SystemError) << nType;
        // The exception must not leave a half-built picture behind.
        EXPECT_FALSE(image.IsValid());
    }
    // A write on a handle opened for reading.
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(datagen::PatternPicture(64, 64, 24)), CXIMAGE_FORMAT_BMP), 1);
    CFILE* fp = Cfopen("pic.bin", "rb");
    // The handle is open and valid but does not allow writing, so the exception starts in the
    // destination callback during compression.
    EXPECT_THROW(image.SaveFile(fp, CXIMAGE_FORMAT_JPG), SystemError);
    Cfclose(fp);
}

TEST_F(PictureTest, JpegSourceAndDestinationMoveTheData)
{
    // The two managers alone, with libjpeg's standard error manager: what one writes the other reads.
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteBmp(Quarters(16, 24)), CXIMAGE_FORMAT_BMP), 1);
    auto pJpeg = std::make_unique<CImageJPG>();
    pJpeg->TakeOver(*image.GetImplementation());
    // Set above the quality 30 of an ordinary save, so that the flat colours stay within the
    // tolerance of 8 below.
    pJpeg->SetQuality(95);
    CFILE* out = Cfopen("direct.jpg", "wb");
    EXPECT_EQ(pJpeg->SaveFile(out), 1);
    // Closed before the file is opened for reading, so that all buffered output has reached it.
    Cfclose(out);

    CFILE* in = Cfopen("direct.jpg", "rb");
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_cfile_src(&cinfo, in);
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&cinfo);
    // One row of 16 pixels with three bytes each, the amount libjpeg writes for a single scanline
    // of RGB.
    std::vector<uint8_t> row(16 * 3);
    JSAMPROW pRow = row.data();
    jpeg_read_scanlines(&cinfo, &pRow, 1);
    EXPECT_NEAR(row[0], 255, 8);  // top-left is red
    EXPECT_NEAR(row[2], 0, 8);
    EXPECT_NEAR(row[15 * 3 + 1], 255, 8);  // top-right is green
    // Only one of 16 rows was read. jpeg_finish_decompress would treat that as an error, so the
    // decompression is abandoned instead.
    jpeg_abort_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Closed last, because the source manager works on this handle until the decompressor is gone.
    Cfclose(in);
}
