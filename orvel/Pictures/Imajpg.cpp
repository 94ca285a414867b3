/*
 * Decodes and encodes JPEG pictures through libjpeg, whose errors come back by longjmp. The
 * methods taking a handle own a JpegCall and the libjpeg struct and pass both to Decode or Encode.
 * Those set the jump point, run the library's calls in their required order and destroy the struct
 * before each return. The method then stores the last message and rethrows an exception that the
 * data source or destination kept.
 */
#include "orvel/Pictures/Imajpg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include <jpeglib.h>

#include "orvel/Pictures/ImaPlainFile.h"
#include "orvel/Pictures/JpegCfile.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int JPEG_MAX_COLORS = 128;

// One call's error handling: libjpeg's standard manager whose error exit jumps back into the call,
// the last message, and a file-layer failure kept by the data source or destination.
struct JpegCall {
    // Must stay the first member: the callbacks get only cinfo->err and cast that pointer back to
    // the whole JpegCall.
    jpeg_error_mgr err;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    std::exception_ptr failure;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* pCall = reinterpret_cast<JpegCall*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, pCall->message);
    // The text is formatted before the jump because the jump's target destroys cinfo. libjpeg does
    // not expect its error exit to return.
    std::longjmp(pCall->jump, 1);
}

// Warnings are kept, not printed.
void KeepMessage(j_common_ptr cinfo)
{
    auto* pCall = reinterpret_cast<JpegCall*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, pCall->message);
}

// Has to run before the struct is created, since creation can already fail and reports through
// err. Creation leaves err and client_data as set here.
void StartCall(JpegCall& a_Call, jpeg_common_struct* cinfo)
{
    cinfo->err = jpeg_std_error(&a_Call.err);
    a_Call.err.error_exit = ErrorExit;
    a_Call.err.output_message = KeepMessage;
    a_Call.message[0] = '\0';
    // The callbacks in JpegCfile store a caught exception through this pointer.
    cinfo->client_data = &a_Call.failure;
}

// Everything between the jump point and libjpeg is plain data: a jump back skips no destructor.
int Decode(CImageImpl& a_Image, JpegCall& a_Call, jpeg_decompress_struct& cinfo, CFILE* fp)
{
    // Zeroed so that destroying the struct after a very early error finds no memory manager and
    // does nothing.
    std::memset(&cinfo, 0, sizeof cinfo);
    StartCall(a_Call, reinterpret_cast<j_common_ptr>(&cinfo));
    // Returns 0 when set and 1 when ErrorExit jumps here. The struct and the call live in the
    // caller's frame, so both are still valid after the jump.
    if (setjmp(a_Call.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    jpeg_create_decompress(&cinfo);
    // Needs the created struct, as the source is allocated from its memory manager.
    jpeg_cfile_src(&cinfo, fp);
    jpeg_read_header(&cinfo, TRUE);
    // A size the kit would refuse is refused before libjpeg allocates for it.
    const uint64_t nRow = CImageImpl::RowBytes(cinfo.image_width, 8);
    if (nRow == 0 || cinfo.image_height > static_cast<JDIMENSION>(CIMAGE_MAX_SIDE) ||
        nRow * cinfo.image_height > CIMAGE_MAX_BYTES) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    if (cinfo.out_color_space != JCS_GRAYSCALE) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = JPEG_MAX_COLORS;
    }
    jpeg_start_decompress(&cinfo);
    // One component per pixel is what makes the row copy below fit: it moves output_width bytes
    // into an 8-bit row.
    if (cinfo.output_components != 1 ||
        !a_Image.Create(static_cast<int32_t>(cinfo.output_width), static_cast<int32_t>(cinfo.output_height), 8)) {
        jpeg_destroy_decompress(&cinfo);
        return 0;
    }
    if (cinfo.quantize_colors) {
        const int nColors = cinfo.actual_number_of_colors;
        auto pPalette = std::make_unique<CImagePalette>(nColors);
        const bool bRGB = cinfo.out_color_components >= 3;
        for (int i = 0; i < nColors; ++i) {
            // The colour map is indexed by component first, then by colour. With fewer than three
            // components the first one serves for red, green and blue.
            pPalette->SetRGB(i, cinfo.colormap[0][i], cinfo.colormap[bRGB ? 1 : 0][i], cinfo.colormap[bRGB ? 2 : 0][i]);
        }
        a_Image.SetPalette(std::move(pPalette));
    } else {
        for (int i = 0; i < 256; ++i)
            a_Image.GetPalette()->SetRGB(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
    }
    // Taken from libjpeg's image pool, so it is released with the struct on an error jump too.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // The first scanline is the top of the picture: the last stored row.
        const int32_t nStored = static_cast<int32_t>(cinfo.output_height - 1 - cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            break;
        std::memcpy(a_Image.GetRow(nStored), row[0], cinfo.output_width);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 1;
}

// One stored row as red, green, blue bytes.
void RowToRGB(const CImageImpl& a_Image, int32_t a_nY, JSAMPLE* a_pOut)
{
    const int nDepth = a_Image.GetDepth();
    const uint8_t* pRow = a_Image.GetRow(a_nY);
    for (int32_t x = 0; x < a_Image.GetWidth(); ++x, a_pOut += 3) {
        if (nDepth == 24 || nDepth == 32) {
            const uint8_t* pPixel = pRow + static_cast<size_t>(x) * static_cast<size_t>(nDepth / 8);
            // Stored pixels run blue, green, red, and the fourth byte at 32 bits is skipped: pixel
            // 2 starts at byte 8 there and at byte 6 with 24 bits.
            a_pOut[0] = pPixel[2];
            a_pOut[1] = pPixel[1];
            a_pOut[2] = pPixel[0];
        } else if (!a_Image.GetPixelRGB(x, a_nY, &a_pOut[0], &a_pOut[1], &a_pOut[2])) {
            // A pixel for which no colour can be had is written as black.
            a_pOut[0] = a_pOut[1] = a_pOut[2] = 0;
        }
    }
}

int Encode(const CImageImpl& a_Image, int a_nQuality, JpegCall& a_Call, jpeg_compress_struct& cinfo, CFILE* fp)
{
    std::memset(&cinfo, 0, sizeof cinfo);
    StartCall(a_Call, reinterpret_cast<j_common_ptr>(&cinfo));
    if (setjmp(a_Call.jump)) {
        jpeg_destroy_compress(&cinfo);
        return 0;
    }
    jpeg_create_compress(&cinfo);
    jpeg_cfile_dest(&cinfo, fp);
    cinfo.image_width = static_cast<JDIMENSION>(a_Image.GetWidth());
    cinfo.image_height = static_cast<JDIMENSION>(a_Image.GetHeight());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before, and the quality after,
    // as the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, a_nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPARRAY row =
        (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.image_width * 3, 1);
    while (cinfo.next_scanline < cinfo.image_height) {
        RowToRGB(a_Image, static_cast<int32_t>(cinfo.image_height - 1 - cinfo.next_scanline), row[0]);
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    // Writes out the last partly filled block; a failure there still jumps back and gives 0.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return 1;
}

}  // namespace

int CImageJPG::ReadFile(CFILE* fp)
{
    ASSERT(fp);
    Clear();
    JpegCall call;
    jpeg_decompress_struct cinfo;
    const int nResult = Decode(*this, call, cinfo, fp);
    SetLastMessage(call.message);
    // An error in mid-picture leaves rows already filled, so the partial picture is dropped.
    if (nResult == 0 || call.failure)
        Clear();
    // Thrown only here, where Decode has destroyed the struct and no libjpeg frame is left on the
    // stack.
    if (call.failure)
        std::rethrow_exception(call.failure);
    return nResult;
}

int CImageJPG::SaveFile(CFILE* fp)
{
    ASSERT(fp);
    // Accepted are 24 and 32 bits, and up to 8 bits with a palette; 16 bits is refused.
    if (!HasImage() || (GetDepth() != 24 && GetDepth() != 32 && (GetDepth() > 8 || GetPalette() == nullptr)))
        return 0;
    JpegCall call;
    jpeg_compress_struct cinfo;
    const int nResult = Encode(*this, m_nQuality, call, cinfo, fp);
    SetLastMessage(call.message);
    if (call.failure)
        std::rethrow_exception(call.failure);
    return nResult;
}

int CImageJPG::ReadFile(const char* imageFileName)
{
    ASSERT(imageFileName);
    CFilePtr pFile(Cfopen(imageFileName, "rb"));
    return ReadFile(pFile.get());
}

int CImageJPG::SaveFile(const char* imageFileName)
{
    ASSERT(imageFileName);
    // Checked first, so that a call without a picture does not open the file for writing.
    if (!HasImage())
        return 0;
    CFilePtr pFile(Cfopen(imageFileName, "wb"));
    return SaveFile(pFile.get());
}
