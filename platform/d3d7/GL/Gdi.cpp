// Text output on a surface's device context.
#include "platform/d3d7/DirectDraw/Surface.h"
#include "platform/d3d7/gdi.h"

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->textColor;
    // Keeping only the low 24 bits means a stored colour can't equal CLR_INVALID, the failure
    // result.
    dc->textColor = color & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->backColor;
    dc->backColor = color & 0xFFFFFF;
    return previous;
}

int SetBkMode(HDC dc, int mode)
{
    // An unknown mode leaves the current one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = dc->backMode;
    dc->backMode = mode;
    return previous;
}

BOOL TextOutA(HDC dc, int x, int y, const char* text, int count)
{
    if (!dc || !text || count < 0)
        return FALSE;
    // Text and current colours are copied, so later changes to the context don't alter queued
    // items. The text needs no terminator, as count sets its length.
    dc->items.push_back(
        {x, y, std::string(text, static_cast<size_t>(count)), dc->textColor, dc->backColor, dc->backMode == OPAQUE});
    return TRUE;
}
