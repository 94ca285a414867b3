// libFuzzer target of the movie path: any bytes as a movie file, opened by the movie system as the
// game opens one (from a descriptor, with its length), its first frames decoded, each copied into
// the movie image as the screen movie copies it and drawn as the battle's words are drawn (added to
// the screen, so that only the lit part of each tile is queued). A refused movie or one that ends
// early is a valid outcome; a crash, a sanitizer report or a quad that leaves its tile is a finding.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "QXAlpha/Kernel/Movie/QXMovieImage.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/movie/Bink.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"

namespace {

// Enough frames to run through a damaged stretch and back to the start of a short movie.
constexpr int kMaxFrames = 24;
// Larger pictures are as valid, but their frames take the fuzzer's time from the rest.
constexpr U32 kMaxPixels = 640 * 480;
// Under this blend black adds nothing: only the lit parts are drawn.
constexpr uint32_t kAddBlend = 4;

// The lit part of each tile lies inside the part of the tile the frame filled, and its quad's
// texture coordinates inside the tile's texture.
void RequireQuadsInsideTheirTiles(const QXMovieImage& a_rImage)
{
    WalkTiles(a_rImage, 0, 0, 1, 1, [&](const QXMovieTile& a_Tile) {
        const QXMovieLit& lit = a_rImage.pLit[a_Tile.nIndex];
        if (lit.right == 0)
            return;
        FuzzRequire(lit.left < lit.right && lit.right <= a_Tile.nUploadWidth);
        FuzzRequire(lit.top < lit.bottom && lit.bottom <= a_Tile.nUploadHeight);
        const float* pVertex = a_rImage.pVertex.get() + static_cast<size_t>(a_Tile.nIndex) * 20;
        for (int i = 0; i < 4; ++i, pVertex += 5) {
            FuzzRequire(pVertex[0] >= a_Tile.fX && pVertex[0] <= a_Tile.fX + static_cast<float>(a_Tile.nQuadWidth));
            FuzzRequire(pVertex[1] >= a_Tile.fY && pVertex[1] <= a_Tile.fY + static_cast<float>(a_Tile.nQuadHeight));
            FuzzRequire(pVertex[3] >= 0 && pVertex[3] <= 1 && pVertex[4] >= 0 && pVertex[4] <= 1);
        }
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const std::filesystem::path path = WriteFuzzInput("Mov/fuzz.BMC", a_pData, a_nSize);
    const int hFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    FuzzRequire(hFile >= 0);
    RecordingOrvel renderer;
    gOrvel = &renderer;
    QXMovieSystem movies;
    if (QXMovieChannel* pChannel = movies.OpenMovie(hFile, a_nSize)) {
        QXMovieImage* pImage = pChannel->pImage;
        const HBINK hBink = pChannel->hBink;
        ORVMatrix identity;
        identity.SetIdentity();
        for (int nFrame = 0; pImage != nullptr && hBink->Width * hBink->Height <= kMaxPixels && nFrame < kMaxFrames;
             ++nFrame) {
            if (BinkDoFrame(hBink) != 0)
                break;
            uint8_t* pPixels = nullptr;
            uint32_t nPitch = 0;
            uint32_t nSurfaceType = 0;
            movies.GetImageBuffer(pImage, &pPixels, &nPitch, &nSurfaceType);
            BinkCopyToBuffer(hBink, pPixels, static_cast<S32>(nPitch), pImage->height, 0, 0,
                             nSurfaceType | BINKCOPYALL);
            movies.MarkImageDirty(pImage);
            movies.DrawImageXY(pImage, 0, 0, 1, 1, 1, identity, kAddBlend, 100, 0, 100);
            RequireQuadsInsideTheirTiles(*pImage);
            ORVClearRender();
            renderer.ClearCalls();
            BinkNextFrame(hBink);
        }
        movies.CloseMovie(pChannel);
    }
    ::close(hFile);
    gOrvel = nullptr;
    return 0;
}
