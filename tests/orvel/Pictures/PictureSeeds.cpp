// Seeds of pictures_fuzz, whose first byte chooses the reader (0 BMP, 1 JPEG, 2 GIF, 3 TGA): small
// pictures of each type at the depths it stores, odd sizes so that rows are padded.
#include <cstdint>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

constexpr uint8_t kBmp = 0, kJpeg = 1, kGif = 2, kTga = 3;

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    const datagen::Picture colour = datagen::PatternPicture(7, 5, 24);
    const datagen::Picture indexed = datagen::PatternPicture(9, 3, 8, 16);
    a_rFolder.Add("24bit.bmp", kBmp, datagen::WriteBmp(colour));
    a_rFolder.Add("8bit.bmp", kBmp, datagen::WriteBmp(indexed));
    a_rFolder.Add("colour.jpg", kJpeg, datagen::WriteJpeg(colour));
    a_rFolder.Add("grey.jpg", kJpeg, datagen::WriteJpeg(indexed));
    a_rFolder.Add("plain.gif", kGif, datagen::WriteGif(indexed));
    a_rFolder.Add("interlaced.gif", kGif, datagen::WriteGif(indexed, 2, true));
    a_rFolder.Add("24bit.tga", kTga, datagen::WriteTga(colour));
    a_rFolder.Add("32bit.tga", kTga, datagen::WriteTga(datagen::PatternPicture(4, 6, 32)));
}

const FuzzSeedRegistration kRegistration("pictures_fuzz", &WriteSeeds);

}  // namespace
