/*
 * Feeds the GIF decoder from an engine file handle through a callback. The decoder asks
 * ReadGifBytes for bytes, which copies them out of the buffer in GifReader and refills it when
 * empty. An exception from Cfread is kept in the reader, looks like the end of the data to the
 * decoder, and is rethrown after the decoder has returned.
 */
#include "orvel/Pictures/Imagif.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "orvel/Pictures/ImaPlainFile.h"
#include "platform/cimage/CImageGif.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr uint32_t GIF_BUFFER_SIZE = 16384;

// One read's state: the handle, its buffer, and a failure of the file layer kept until the
// decoder (C code) has been left.
struct GifReader {
    CFILE* fp;
    std::vector<uint8_t> buffer;
    uint32_t nPos = 0, nEnd = 0;
    std::exception_ptr pError;
};

int ReadGifBytes(void* a_pUser, uint8_t* a_pDest, int a_nSize)
{
    auto& reader = *static_cast<GifReader*>(a_pUser);
    int nDone = 0;
    while (nDone < a_nSize) {
        if (reader.nPos == reader.nEnd) {
            // After a kept failure the handle is not read again; further calls return 0 bytes.
            if (reader.pError)
                break;
            try {
                reader.nEnd = Cfread(reader.buffer.data(), 1, GIF_BUFFER_SIZE, reader.fp);
            } catch (...) {
                reader.pError = std::current_exception();
                reader.nEnd = 0;
            }
            reader.nPos = 0;
            if (reader.nEnd == 0)
                break;
        }
        // A request larger than what is buffered is served in several rounds, with a refill
        // between them.
        const uint32_t nCopy = std::min<uint32_t>(reader.nEnd - reader.nPos, static_cast<uint32_t>(a_nSize - nDone));
        std::memcpy(a_pDest + nDone, reader.buffer.data() + reader.nPos, nCopy);
        reader.nPos += nCopy;
        nDone += static_cast<int>(nCopy);
    }
    return nDone;
}

}  // namespace

int CImageGIF::ReadFile(CFILE* fp)
{
    ASSERT(fp);
    GifReader reader{fp, std::vector<uint8_t>(GIF_BUFFER_SIZE), 0, 0, nullptr};
    const int nResult = CImageDecodeGif(*this, ReadGifBytes, &reader);
    // The decoder may have made a picture from the shortened data, so it is dropped first.
    if (reader.pError) {
        Clear();
        std::rethrow_exception(reader.pError);
    }
    return nResult;
}

int CImageGIF::ReadFile(const char* imageFileName)
{
    ASSERT(imageFileName);
    CFilePtr pFile(Cfopen(imageFileName, "rb"));
    return ReadFile(pFile.get());
}
