/*
 * Connects libjpeg's buffer callbacks to Cfread and Cfwrite. The two public functions install the
 * callbacks in a manager allocated from libjpeg's own pools. The library then calls for a refill
 * when the source runs dry, for a write when the destination is full, and for the remainder at the
 * end. ReadBlock and WriteBlock catch exceptions and return false, which their callers turn into
 * libjpeg's error exit.
 */
#include "orvel/Pictures/JpegCfile.h"

#include <cstdio>
#include <exception>

#include <jpeglib.h>
#include <jerror.h>

namespace {

constexpr size_t JPEG_BUFFER_SIZE = 4096;

struct CfileSource {
    // First member, because the callbacks cast cinfo->src back to the whole struct. The
    // destination below relies on the same layout.
    jpeg_source_mgr pub;
    CFILE* fp;
    JOCTET* buffer;
    // True until the first block has arrived; it separates an empty source, an error, from one
    // that ends early, a warning.
    boolean start_of_file;
};

struct CfileDestination {
    jpeg_destination_mgr pub;
    CFILE* fp;
    JOCTET* buffer;
};

// Valid only inside a catch block, where there is a current exception to keep. Without client_data
// the failure survives only as libjpeg's error.
void Keep(j_common_ptr cinfo)
{
    if (cinfo->client_data != nullptr)
        *static_cast<std::exception_ptr*>(cinfo->client_data) = std::current_exception();
}

// The file-layer calls, each within its own frame so that no exception is alive when the caller
// hands over to libjpeg's error exit.
bool ReadBlock(j_decompress_ptr cinfo, CfileSource* a_pSource, size_t& a_nRead)
{
    try {
        a_nRead = Cfread(a_pSource->buffer, 1, JPEG_BUFFER_SIZE, a_pSource->fp);
        return true;
    } catch (...) {
        Keep(reinterpret_cast<j_common_ptr>(cinfo));
        return false;
    }
}

bool WriteBlock(j_compress_ptr cinfo, CfileDestination* a_pDest, size_t a_nSize)
{
    try {
        // A short write returns false without an exception, so the caller then sees libjpeg's
        // write error and nothing to rethrow.
        return Cfwrite(a_pDest->buffer, 1, static_cast<uint32_t>(a_nSize), a_pDest->fp) == a_nSize;
    } catch (...) {
        Keep(reinterpret_cast<j_common_ptr>(cinfo));
        return false;
    }
}

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<CfileSource*>(cinfo->src)->start_of_file = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    auto* pSource = reinterpret_cast<CfileSource*>(cinfo->src);
    size_t nRead = 0;
    if (!ReadBlock(cinfo, pSource, nRead))
        ERREXIT(cinfo, JERR_FILE_READ);
    if (nRead == 0) {
        if (pSource->start_of_file)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // An end-of-image marker, so that the decoder stops cleanly.
        pSource->buffer[0] = 0xFF;
        pSource->buffer[1] = JPEG_EOI;
        nRead = 2;
    }
    pSource->pub.next_input_byte = pSource->buffer;
    pSource->pub.bytes_in_buffer = nRead;
    pSource->start_of_file = FALSE;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long a_nBytes)
{
    if (a_nBytes <= 0)
        return;
    auto* pSource = reinterpret_cast<CfileSource*>(cinfo->src);
    // Skipping 5000 bytes with 1000 buffered leaves 4000; a refill of 4096 ends the loop, and 96
    // bytes remain. Past the end of the data each refill supplies the two marker bytes, so the
    // loop still ends.
    while (a_nBytes > static_cast<long>(pSource->pub.bytes_in_buffer)) {
        a_nBytes -= static_cast<long>(pSource->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    pSource->pub.next_input_byte += a_nBytes;
    pSource->pub.bytes_in_buffer -= static_cast<size_t>(a_nBytes);
}

// Nothing is released or given back: the handle is the caller's, and after block reads it may
// stand beyond the end of the picture.
void TermSource(j_decompress_ptr) {}

void InitDestination(j_compress_ptr cinfo)
{
    auto* pDest = reinterpret_cast<CfileDestination*>(cinfo->dest);
    // Allocated anew for each picture, as the image pool is emptied when a compression ends.
    pDest->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, JPEG_BUFFER_SIZE));
    pDest->pub.next_output_byte = pDest->buffer;
    pDest->pub.free_in_buffer = JPEG_BUFFER_SIZE;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    auto* pDest = reinterpret_cast<CfileDestination*>(cinfo->dest);
    // Called with the buffer full, so the whole of it is written without looking at
    // free_in_buffer.
    if (!WriteBlock(cinfo, pDest, JPEG_BUFFER_SIZE))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    pDest->pub.next_output_byte = pDest->buffer;
    pDest->pub.free_in_buffer = JPEG_BUFFER_SIZE;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* pDest = reinterpret_cast<CfileDestination*>(cinfo->dest);
    // With 1000 bytes still free, 3096 are left to write.
    const size_t nUsed = JPEG_BUFFER_SIZE - pDest->pub.free_in_buffer;
    if (nUsed > 0 && !WriteBlock(cinfo, pDest, nUsed))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    std::FILE* pStream = pDest->fp->pStream;
    // Flushed so that an error held back by stream buffering shows up before the compression
    // counts as done. A handle without a stream ends in the write error too.
    if (pStream == nullptr || std::fflush(pStream) != 0 || std::ferror(pStream))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

}  // namespace

void jpeg_cfile_src(jpeg_decompress_struct* cinfo, CFILE* fp)
{
    // A second decompression with the same decompressor reuses the manager and its buffer.
    if (cinfo->src == nullptr) {
        // The permanent pool lives until the struct is destroyed, so cinfo must have been created
        // before this call.
        auto* pSource = static_cast<CfileSource*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(CfileSource)));
        pSource->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, JPEG_BUFFER_SIZE));
        cinfo->src = &pSource->pub;
    }
    auto* pSource = reinterpret_cast<CfileSource*>(cinfo->src);
    pSource->pub.init_source = InitSource;
    pSource->pub.fill_input_buffer = FillInputBuffer;
    pSource->pub.skip_input_data = SkipInputData;
    pSource->pub.resync_to_restart = jpeg_resync_to_restart;
    pSource->pub.term_source = TermSource;
    pSource->fp = fp;
    // An empty buffer makes the decoder's first access call FillInputBuffer. On reuse it also
    // discards bytes left from the previous handle.
    pSource->pub.bytes_in_buffer = 0;
    pSource->pub.next_input_byte = nullptr;
}

void jpeg_cfile_dest(jpeg_compress_struct* cinfo, CFILE* fp)
{
    if (cinfo->dest == nullptr) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(CfileDestination)));
    }
    auto* pDest = reinterpret_cast<CfileDestination*>(cinfo->dest);
    pDest->pub.init_destination = InitDestination;
    pDest->pub.empty_output_buffer = EmptyOutputBuffer;
    pDest->pub.term_destination = TermDestination;
    pDest->fp = fp;
}
