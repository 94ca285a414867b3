/*
 * Captures a frame as the program presents it and compares a coarse copy of it with a stored
 * reference. A request sets file-wide flags, the next buffer swap fills the shared picture and
 * runs the callback, and the picture can then be taken once. Reduce averages that picture into
 * blocks, which MatchesReference checks against a PPM file or, in writing mode, saves as the new
 * reference. Request, swap and take must follow in that order.
 */
#include "tests/QXAlpha/Playthrough/ScreenPicture.h"

#include <dlfcn.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/support/DriverTestSupport.h"

namespace {

constexpr int kBlock = 4;
// Asked is set from a request until the swap that serves it; taken is set from a successful read
// until the picture is handed out.
bool g_bPictureAsked = false;
bool g_bPictureTaken = false;
BackBufferImage g_ShownPicture;
std::function<void(const BackBufferImage&)> g_OnShown;
constexpr int kLevelTolerance = 40;   // per channel, in a block's mean
constexpr double kBlockShare = 0.03;  // of the blocks that may differ beyond it

}  // namespace

void AskForNextPicture(std::function<void(const BackBufferImage&)> a_OnShown)
{
    g_bPictureAsked = true;
    // A new request drops a picture that was shown but not yet taken, so a later take cannot
    // return the older frame.
    g_bPictureTaken = false;
    g_OnShown = std::move(a_OnShown);
}

bool TakeShownPicture(BackBufferImage* a_pImage)
{
    // While nothing is ready, a_pImage is left untouched.
    if (!g_bPictureTaken)
        return false;
    *a_pImage = std::move(g_ShownPicture);
    g_bPictureTaken = false;
    return true;
}

// The renderer presents each picture through SDL; this program's definition stands in front of
// SDL's (the program exports its symbols), reads the render target the picture came from while it
// still holds it, and hands the call on.
extern "C" void SDL_GL_SwapWindow(SDL_Window* a_pWindow)
{
    // RTLD_NEXT finds the definition after this one in the search order; calling the function by
    // name here would recurse. The static keeps the lookup to the first swap.
    static const auto pSwap = reinterpret_cast<void (*)(SDL_Window*)>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    // While gOrvel is null the request stays open and a later swap serves it.
    if (g_bPictureAsked && gOrvel != nullptr) {
        g_bPictureAsked = false;
        g_bPictureTaken = static_cast<bool>(ReadBackBuffer(gOrvel, &g_ShownPicture));
        if (g_OnShown)
            g_OnShown(g_bPictureTaken ? g_ShownPicture : BackBufferImage());
        g_OnShown = nullptr;
    }
    pSwap(a_pWindow);
}

ScreenPicture ScreenPicture::Reduce(const BackBufferImage& a_rImage)
{
    ScreenPicture picture;
    // Whole blocks only: a width of 102 pixels gives 25 blocks, and the last 2 columns are
    // ignored.
    picture.nWidth = a_rImage.nWidth / kBlock;
    picture.nHeight = a_rImage.nHeight / kBlock;
    picture.Rgb.resize(static_cast<size_t>(picture.nWidth) * picture.nHeight * 3);
    for (int by = 0; by < picture.nHeight; ++by) {
        for (int bx = 0; bx < picture.nWidth; ++bx) {
            uint32_t sum[3] = {0, 0, 0};
            for (int y = 0; y < kBlock; ++y) {
                for (int x = 0; x < kBlock; ++x) {
                    const uint32_t dwPixel = a_rImage.At(bx * kBlock + x, by * kBlock + y);
                    sum[0] += (dwPixel >> 16) & 0xFF;
                    sum[1] += (dwPixel >> 8) & 0xFF;
                    sum[2] += dwPixel & 0xFF;
                }
            }
            uint8_t* pBlock = &picture.Rgb[(static_cast<size_t>(by) * picture.nWidth + bx) * 3];
            for (int c = 0; c < 3; ++c)
                pBlock[c] = static_cast<uint8_t>(sum[c] / (kBlock * kBlock));
        }
    }
    return picture;
}

ScreenPicture ScreenPicture::Read(const std::string& a_strPath)
{
    ScreenPicture picture;
    std::ifstream file(a_strPath, std::ios::binary);
    std::string strMagic;
    int nWidth = 0, nHeight = 0, nMax = 0;
    // The size limit is checked before the allocation below, which a damaged header could
    // otherwise make huge.
    if (!(file >> strMagic >> nWidth >> nHeight >> nMax) || strMagic != "P6" || nMax != 255 || nWidth <= 0 ||
        nHeight <= 0 || nWidth > 4096 || nHeight > 4096)
        return picture;
    file.get();  // the one white-space character before the samples
    std::vector<uint8_t> rgb(static_cast<size_t>(nWidth) * nHeight * 3);
    if (!file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
        return picture;
    // The fields are filled only after all samples were read, so a truncated file still yields the
    // empty picture.
    picture.nWidth = nWidth;
    picture.nHeight = nHeight;
    picture.Rgb = std::move(rgb);
    return picture;
}

bool ScreenPicture::Write(const std::string& a_strPath) const
{
    std::ofstream file(a_strPath, std::ios::binary);
    file << "P6\n" << nWidth << ' ' << nHeight << "\n255\n";
    file.write(reinterpret_cast<const char*>(Rgb.data()), static_cast<std::streamsize>(Rgb.size()));
    return static_cast<bool>(file);
}

::testing::AssertionResult MatchesReference(const ScreenPicture& a_rActual, const std::string& a_strName)
{
    const std::string strReference = std::string(KR_PLAYTHROUGH_REFERENCES) + "/" + a_strName + ".ppm";
    const char* szWrite = std::getenv("KR_WRITE_REFERENCES");
    if (szWrite != nullptr && std::strcmp(szWrite, "1") == 0) {
        if (!a_rActual.Write(strReference))
            return ::testing::AssertionFailure() << "cannot write " << strReference;
        return ::testing::AssertionSuccess();
    }
    const ScreenPicture reference = ScreenPicture::Read(strReference);
    if (reference.Rgb.empty())
        return ::testing::AssertionFailure()
               << "no reference picture " << strReference << " (KR_WRITE_REFERENCES=1 writes it)";
    // Equal sizes also keep the loop below, which indexes both pictures by the reference's length,
    // within bounds.
    if (reference.nWidth != a_rActual.nWidth || reference.nHeight != a_rActual.nHeight)
        return ::testing::AssertionFailure()
               << a_strName << ": " << a_rActual.nWidth << " x " << a_rActual.nHeight << " blocks, the reference "
               << reference.nWidth << " x " << reference.nHeight;
    size_t nDiffering = 0;
    for (size_t i = 0; i < reference.Rgb.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int{reference.Rgb[i + c]} - int{a_rActual.Rgb[i + c]}) > kLevelTolerance) {
                ++nDiffering;
                // One channel beyond the tolerance is enough, and a block counts once however many
                // channels differ.
                break;
            }
        }
    }
    const size_t nBlocks = reference.Rgb.size() / 3;
    // The limit itself passes: of 160 x 120 = 19200 blocks, 576 may differ and 577 fail.
    if (static_cast<double>(nDiffering) <= kBlockShare * static_cast<double>(nBlocks))
        return ::testing::AssertionSuccess();
    const std::string strActual = a_strName + "-actual.ppm";
    a_rActual.Write(strActual);
    return ::testing::AssertionFailure() << a_strName << ": " << nDiffering << " of " << nBlocks
                                         << " blocks differ from the reference; the picture is in " << strActual;
}
