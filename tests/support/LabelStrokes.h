// The strokes of the demo's labels as the screen shows them, for the tests that read a text off a
// picture: the screen shows each texel of a label picture as one pixel, light where it is text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

// Light pixels as places from a corner.
using Strokes = std::set<std::pair<int, int>>;

// The light pixels a line of the demo's labels shows, as places from its picture's corner.
Strokes TextStrokes(std::string_view a_strUtf8);
// The pixels that the strokes shown and those of a_rText have in common where the text is placed
// to share the most with them.
size_t CommonStrokes(const Strokes& a_rShown, const Strokes& a_rText);
// How far the strokes shown are those of the text a_strUtf8, wherever it stands: the share of all
// their pixels that both have (1 for the text itself, pixel for pixel; 0 when nothing shows).
double TextLikeness(const Strokes& a_rShown, std::string_view a_strUtf8);
// How much of the text a_strUtf8 the strokes shown hold, wherever it stands among other text: the
// share of its pixels found (0 for no text).
double TextShare(const Strokes& a_rShown, std::string_view a_strUtf8);
// Whether a pixel (0xAARRGGBB) is light enough to be a text's stroke.
bool IsStroke(uint32_t a_dwPixel);
