// Seeds of fpb_fuzz: play books of no text, of a few texts (one Korean) and of entries that share
// the pool out of order.
#include "platform/win32/Win32Text.h"
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("empty.fpb", datagen::EncodePlayBook({}));
    a_rFolder.Add("texts.fpb", datagen::EncodePlayBook({{1, "one"}, {5, Utf8ToCp949("기운을 북돋는 풀.")}, {9, ""}}));
    a_rFolder.Add("shared.fpb",
                  datagen::EncodePlayBookEntries({{3, 4, 0}, {2, 0, 0}, {4, 4, 0}}, std::string("abc\0def\0", 8)));
}

const FuzzSeedRegistration kRegistration("fpb_fuzz", &WriteSeeds);

}  // namespace
