// Colour tables of 8-bit textures, kept as palettes of the current name's texture. Entries are four
// bytes: red, green, blue and alpha (the palette's flags).
#include <algorithm>
#include <cstring>

#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// Gives the texture of the current name its colour table by way of a DirectDraw palette attached
// to the texture's surface. A full table replaces the palette with a new one, while a partial
// table changes entries of the palette already there. The target and format arguments are ignored,
// and without a current texture surface the calls do nothing.
constexpr int kPaletteEntries = 256;
static_assert(sizeof(PALETTEENTRY) == 4, "a palette entry is the table's four bytes");

}  // namespace

IDirectDrawPalette* D3DOrvel::CurrentPalette(ComPtr<IDirectDrawPalette>* a_pHeld)
{
    const TextureName* pName = CurrentName();
    // GetPalette hands out a counted reference, which a_pHeld owns. The plain pointer returned is
    // good only as long as that holder lives.
    if (pName == nullptr || !pName->pSurface || FAILED(pName->pSurface->GetPalette(a_pHeld->Put())))
        return nullptr;
    return a_pHeld->Get();
}

// A table shorter than 256 entries leaves the rest black and clear.
void D3DOrvel::orvColorTableEXT(ORVenum, ORVenum, ORVsizei width, ORVenum, ORVenum, const void* table)
{
    const TextureName* pName = CurrentName();
    if (pName == nullptr || !pName->pSurface || table == nullptr || width <= 0)
        return;
    PALETTEENTRY entries[kPaletteEntries]{};
    // A width above 256 is cut to 256, so the copy stays inside the array.
    std::memcpy(entries, table, static_cast<size_t>(std::min(width, kPaletteEntries)) * sizeof(PALETTEENTRY));
    ComPtr<IDirectDrawPalette> pOld;
    if (CurrentPalette(&pOld) != nullptr)
        pName->pSurface->SetPalette(nullptr);
    ComPtr<IDirectDrawPalette> pPalette;
    if (SUCCEEDED(m_pDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, pPalette.Put(),
                                               nullptr)))
        pName->pSurface->SetPalette(pPalette.Get());
}

void D3DOrvel::orvColorSubTableEXT(ORVenum, ORVsizei start, ORVsizei count, ORVenum, ORVenum, const void* data)
{
    ComPtr<IDirectDrawPalette> pPalette;
    if (data == nullptr || start < 0 || start >= kPaletteEntries || count <= 0 || CurrentPalette(&pPalette) == nullptr)
        return;
    // A range running past the end is cut: a start of 250 with a count of 10 sets 6 entries.
    const int nCount = std::min(count, kPaletteEntries - start);
    PALETTEENTRY entries[kPaletteEntries];
    std::memcpy(entries, data, static_cast<size_t>(nCount) * sizeof(PALETTEENTRY));
    pPalette->SetEntries(0, static_cast<DWORD>(start), static_cast<DWORD>(nCount), entries);
}

void D3DOrvel::orvGetColorTableEXT(ORVenum, ORVenum, ORVenum, void* data)
{
    ComPtr<IDirectDrawPalette> pPalette;
    // The whole table is written whatever its first size, so data must have room for 1024 bytes.
    if (data != nullptr && CurrentPalette(&pPalette) != nullptr)
        pPalette->GetEntries(0, 0, kPaletteEntries, static_cast<PALETTEENTRY*>(data));
}
