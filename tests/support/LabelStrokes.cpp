/*
 * Turns a text into the set of its label's pixels and scores shown pixels against it at the best
 * offset. Both scores share one overlap count and differ in the divisor.
 */
#include "tests/support/LabelStrokes.h"

#include <algorithm>
#include <map>

#include "platform/win32/Win32Text.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Media/LabelPicture.h"

Strokes TextStrokes(std::string_view a_strUtf8)
{
    const datagen::Picture picture =
        datagen::DrawLabel(datagen::DemoFonts(), Utf8ToCp949(a_strUtf8), datagen::DEMO_LABEL_COLOR);
    // Only opaque pixels of the exact label colour count; blended edges are left out.
    const auto isText = [&picture](int a_nX, int a_nY) {
        const uint8_t* p = picture.At(a_nX, a_nY);
        return p[3] == 255 && p[0] == datagen::DEMO_LABEL_COLOR[0] && p[1] == datagen::DEMO_LABEL_COLOR[1] &&
               p[2] == datagen::DEMO_LABEL_COLOR[2];
    };
    Strokes strokes;
    for (int y = 0; y < picture.nHeight; ++y) {
        for (int x = 0; x < picture.nWidth; ++x) {
            if (isText(x, y))
                strokes.insert({x, y});
        }
    }
    return strokes;
}

size_t CommonStrokes(const Strokes& a_rShown, const Strokes& a_rText)
{
    // Each pair votes for the offset that lines it up, so an offset's votes are its overlap: shown
    // {(5,5), (6,5)} and text {(0,0), (1,0)} give (5,5) two votes. The work grows with the product
    // of both sizes.
    std::map<std::pair<int, int>, size_t> votes;
    size_t nCommon = 0;
    for (const auto& [nX, nY] : a_rShown) {
        for (const auto& [nTX, nTY] : a_rText)
            nCommon = std::max(nCommon, ++votes[{nX - nTX, nY - nTY}]);
    }
    return nCommon;
}

double TextLikeness(const Strokes& a_rShown, std::string_view a_strUtf8)
{
    const Strokes text = TextStrokes(a_strUtf8);
    const size_t nCommon = CommonStrokes(a_rShown, text);
    // Shared pixels count once: 10 shown, 8 in the text and 6 common give 12, a likeness of 0.5.
    const size_t nAll = a_rShown.size() + text.size() - nCommon;
    return nAll != 0 ? static_cast<double>(nCommon) / static_cast<double>(nAll) : 0.0;
}

double TextShare(const Strokes& a_rShown, std::string_view a_strUtf8)
{
    const Strokes text = TextStrokes(a_strUtf8);
    // Extra shown pixels cost nothing here: 6 of 8 found is 0.75.
    return text.empty() ? 0.0 : static_cast<double>(CommonStrokes(a_rShown, text)) / static_cast<double>(text.size());
}

bool IsStroke(uint32_t a_dwPixel)
{
    return ((a_dwPixel >> 16) & 0xFF) > 200 && ((a_dwPixel >> 8) & 0xFF) > 200 && (a_dwPixel & 0xFF) > 200;
}
