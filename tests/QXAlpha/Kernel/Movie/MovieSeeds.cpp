// Seeds of movie_fuzz: movies as the movie writer writes them, in both codecs and containers, of
// sizes that leave remnant tiles and of one that fills whole tiles, one of words on black (lit in
// parts of its tiles) and one cut short.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace {

datagen::MovieDesc Desc(int a_nWidth, int a_nHeight, int a_nFrames, datagen::MovieCodec a_Codec,
                        datagen::MovieContainer a_Container)
{
    datagen::MovieDesc desc;
    desc.nWidth = a_nWidth;
    desc.nHeight = a_nHeight;
    desc.nFrames = a_nFrames;
    desc.Codec = a_Codec;
    desc.Container = a_Container;
    return desc;
}

// A block that grows from frame to frame, in a different colour each, on black.
void PaintWords(int a_nFrame, uint8_t* a_pRgb, int a_nPitch, int a_nRows)
{
    for (int y = 0; y < a_nRows; ++y) {
        uint8_t* pRow = a_pRgb + static_cast<size_t>(y) * a_nPitch;
        std::fill(pRow, pRow + a_nPitch, 0);
        if (y < 100 || y >= 130 + 4 * a_nFrame)
            continue;
        for (int x = 250; x < 262 + 10 * a_nFrame; ++x)
            pRow[x * 3 + a_nFrame % 3] = 220;
    }
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    using datagen::MovieCodec;
    using datagen::MovieContainer;
    const std::vector<uint32_t> colors = {0xD02818, 0x1850E0};
    a_rFolder.Add("mpeg4.avi", datagen::MakeMovie(Desc(64, 48, 4, MovieCodec::Mpeg4, MovieContainer::Avi),
                                                  datagen::ColorPerSecond(colors, 2)));
    a_rFolder.Add("mjpeg.mkv", datagen::MakeMovie(Desc(300, 260, 3, MovieCodec::Mjpeg, MovieContainer::Matroska),
                                                  datagen::ColorPerSecond(colors, 1)));
    a_rFolder.Add("whole-tiles.avi", datagen::MakeMovie(Desc(256, 256, 2, MovieCodec::Mpeg4, MovieContainer::Avi),
                                                        datagen::ColorPerSecond(colors, 1)));
    a_rFolder.Add("words.avi",
                  datagen::MakeMovie(Desc(320, 240, 4, MovieCodec::Mjpeg, MovieContainer::Avi), &PaintWords));
    std::vector<uint8_t> cut = datagen::MakeMovie(Desc(96, 64, 6, MovieCodec::Mpeg4, MovieContainer::Matroska),
                                                  datagen::ColorPerSecond(colors, 3));
    cut.resize(cut.size() * 2 / 3);
    a_rFolder.Add("cut.mkv", cut);
}

const FuzzSeedRegistration kRegistration("movie_fuzz", &WriteSeeds);

}  // namespace
