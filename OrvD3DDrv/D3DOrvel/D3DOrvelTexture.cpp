// Texture names over the table of texture surfaces, with the sampler values each name keeps and
// its binds set; the four texture units; the queries on texture formats and sizes.
#include <algorithm>

#include "OrvD3DDrv/D3DDrvError.h"
#include "OrvD3DDrv/D3DDrvTexels.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"
#include "platform/pivrel/Exception.h"

namespace {

// Units 0 to 3 are accepted by orvSelectTextureUnit.
constexpr int MAX_MULTITEXTURE = 4;

// Point or linear for the NEAREST and LINEAR forms of a filter value; 0 for any other value.
DWORD FilterOf(ORVint a_nParam)
{
    switch (a_nParam) {
    case GL_NEAREST:
    case GL_NEAREST_MIPMAP_NEAREST:
    case GL_NEAREST_MIPMAP_LINEAR:
        return D3DTFN_POINT;
    case GL_LINEAR:
    case GL_LINEAR_MIPMAP_NEAREST:
    case GL_LINEAR_MIPMAP_LINEAR:
        return D3DTFN_LINEAR;
    default:
        return 0;
    }
}

// OpenGL's minification value holds two choices: the filter inside a level, which FilterOf reads,
// and the one between levels, read here. GL_LINEAR_MIPMAP_NEAREST thus splits into linear inside a
// level and point between levels. 0 stands for an unknown value.
DWORD MipFilterOf(ORVint a_nParam)
{
    switch (a_nParam) {
    case GL_NEAREST:
    case GL_LINEAR:
        return D3DTFP_NONE;
    case GL_NEAREST_MIPMAP_NEAREST:
    case GL_LINEAR_MIPMAP_NEAREST:
        return D3DTFP_POINT;
    case GL_NEAREST_MIPMAP_LINEAR:
    case GL_LINEAR_MIPMAP_LINEAR:
        return D3DTFP_LINEAR;
    default:
        return 0;
    }
}

// Neither address mode is 0, so the callers can take 0 as "unknown, keep the old value".
DWORD AddressOf(ORVint a_nParam)
{
    if (a_nParam == GL_CLAMP)
        return D3DTADDRESS_CLAMP;
    if (a_nParam == GL_REPEAT)
        return D3DTADDRESS_WRAP;
    return 0;
}

}  // namespace

// The 64-bit parameter lets signed and unsigned names share one check: -1 stays negative and
// 0xFFFFFFFF stays a large positive number, so both give null instead of an index outside the
// table.
D3DOrvel::TextureName* D3DOrvel::NameOf(int64_t a_nName)
{
    return a_nName >= 0 && a_nName < kMaxTextureNames ? &m_Textures[a_nName] : nullptr;
}

bool D3DOrvel::MultiTexturing() const
{
    return m_InternalCaps[0].bSupported != 0 && m_InternalCaps[0].bEnabled != 0;
}

// Name 0 is handed out like any other, so a short table is told by the error text, not by a 0.
void D3DOrvel::orvGenTextures(ORVsizei n, ORVuint* textures)
{
    if (n <= 0 || textures == nullptr)
        return;
    ORVsizei nTaken = 0;
    for (int32_t nName = 0; nName < kMaxTextureNames && nTaken < n; ++nName) {
        TextureName& name = m_Textures[nName];
        if (name.bInUse)
            continue;
        // The lowest free names go first: with 0 and 2 in use, a request for two gives 1 and 3.
        // The sampler values are reset because a reused entry still holds those of its former
        // owner.
        name.bInUse = 1;
        name.dwMinFilter = D3DTFN_POINT;
        name.dwMagFilter = D3DTFG_POINT;
        name.dwMipFilter = D3DTFP_NONE;
        name.dwAddressU = D3DTADDRESS_WRAP;
        name.dwAddressV = D3DTADDRESS_WRAP;
        textures[nTaken++] = static_cast<ORVuint>(nName);
    }
    // The entries that got no name are set to 0 so that the caller reads no garbage: asking for
    // five with three free fills the last two with 0. The names already taken stay taken.
    if (nTaken < n) {
        std::fill(textures + nTaken, textures + n, 0u);
        SetLastOrvelError(E_FAIL, "Out of Texture Count");
    }
}

void D3DOrvel::orvDeleteTextures(ORVsizei n, const ORVuint* textures)
{
    if (textures == nullptr)
        return;
    for (ORVsizei i = 0; i < n; ++i) {
        TextureName* pName = NameOf(textures[i]);
        if (pName == nullptr || !pName->bInUse)
            continue;
        // The entry gives up its own reference to the surface and can be handed out again; names
        // that are free or outside the table are skipped.
        pName->bInUse = 0;
        pName->pSurface.Reset();
    }
}

void D3DOrvel::orvBindTexture(ORVenum target, ORVuint texture)
{
    if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D)
        return;
    const TextureName* pName = NameOf(texture);
    // A name without a surface still becomes the current one, so that an upload can fill it, but
    // the device keeps the texture it had. Uploading does not set the texture either: a freshly
    // filled name has to be bound again before it is drawn.
    if (UnitReachesDevice() && pName != nullptr && pName->pSurface) {
        const auto dwUnit = static_cast<DWORD>(m_nTextureUnit);
        IDirect3DDevice7* const d = m_pDevice.Get();
        d->SetTexture(dwUnit, pName->pSurface.Get());
        // In Direct3D 7 filters and address modes belong to the stage, not to the texture, so each
        // name's own values are written again with every bind.
        d->SetTextureStageState(dwUnit, D3DTSS_MAGFILTER, pName->dwMagFilter);
        d->SetTextureStageState(dwUnit, D3DTSS_MINFILTER, pName->dwMinFilter);
        d->SetTextureStageState(dwUnit, D3DTSS_MIPFILTER, pName->dwMipFilter);
        d->SetTextureStageState(dwUnit, D3DTSS_ADDRESSU, pName->dwAddressU);
        d->SetTextureStageState(dwUnit, D3DTSS_ADDRESSV, pName->dwAddressV);
    }
    // A name outside the table is kept as one past its end: uploads and parameters then do nothing.
    m_nCurrentTexture = static_cast<int32_t>(std::min<ORVuint>(texture, kMaxTextureNames));
}

void D3DOrvel::orvTexParameteri(ORVenum target, ORVenum pname, ORVint param)
{
    // The values are only stored with the name here; the device gets them at the next
    // orvBindTexture of it.
    TextureName* pName = CurrentName();
    if (target != GL_TEXTURE_2D || pName == nullptr)
        return;
    switch (pname) {
    case GL_TEXTURE_MAG_FILTER:
        if (const DWORD dwFilter = FilterOf(param))
            pName->dwMagFilter = dwFilter;
        break;
    case GL_TEXTURE_MIN_FILTER:
        // One OpenGL value sets two device filters. FilterOf and MipFilterOf know the same six
        // values, so once the first has accepted param the second cannot return 0.
        if (const DWORD dwFilter = FilterOf(param)) {
            pName->dwMinFilter = dwFilter;
            pName->dwMipFilter = MipFilterOf(param);
        }
        break;
    case GL_TEXTURE_WRAP_S:
        if (const DWORD dwAddress = AddressOf(param))
            pName->dwAddressU = dwAddress;
        break;
    case GL_TEXTURE_WRAP_T:
        if (const DWORD dwAddress = AddressOf(param))
            pName->dwAddressV = dwAddress;
        break;
    default:
        break;
    }
}

void D3DOrvel::orvTexEnvf(ORVenum, ORVenum, ORVfloat) {}

void D3DOrvel::orvTexEnvi(ORVenum, ORVenum, ORVint) {}

void D3DOrvel::orvSelectTextureUnit(ORVuint unit)
{
    const auto texture = static_cast<int>(unit);
    // A unit too large for an int turns negative in the cast and is caught by the lower bound. The
    // check comes before the unit is stored because the other methods use it as a stage number
    // without testing its range.
    if (!(texture >= 0 && texture < MAX_MULTITEXTURE))
        RaiseAssertionFailedException("texture>=0 && texture<MAX_MULTITEXTURE", __FILE__, __LINE__);
    m_nTextureUnit = texture;
}

void D3DOrvel::EnableTextureStage(bool a_bEnable)
{
    // Modulate multiplies the stage's two colour arguments. Disabling a stage also ends the chain
    // there: the device does not evaluate the stages after it.
    if (UnitReachesDevice())
        m_pDevice->SetTextureStageState(static_cast<DWORD>(m_nTextureUnit), D3DTSS_COLOROP,
                                        a_bEnable ? D3DTOP_MODULATE : D3DTOP_DISABLE);
}

void D3DOrvel::D3dSetTexture(ORVint index)
{
    // Works on stage 0 directly: the selected unit, the current name and the stage's filters all
    // stay as they are.
    const TextureName* pName = NameOf(index);
    if (pName != nullptr && pName->pSurface)
        m_pDevice->SetTexture(0, pName->pSurface.Get());
}

void D3DOrvel::ReleaseAll()
{
    m_nCurrentTexture = 0;
}

// True when a texture of the largest size comes out in exactly the format asked for.
bool D3DOrvel::CheckTextureFormat(ORVuint internalFormat)
{
    const D3DX_SURFACEFORMAT format = TextureFormatOf(internalFormat);
    if (format == D3DX_SF_UNKNOWN)
        return false;
    D3DDEVICEDESC7 desc{};
    if (FAILED(m_pDevice->GetCaps(&desc)))
        return false;
    DWORD dwWidth = desc.dwMaxTextureWidth, dwHeight = desc.dwMaxTextureHeight;
    D3DX_SURFACEFORMAT made = format;
    // The check writes what the device would really make back into the size and the format, so
    // success alone is not enough; all three are compared with what was asked for.
    return SUCCEEDED(D3DXCheckTextureRequirements(m_pDevice.Get(), nullptr, &dwWidth, &dwHeight, &made)) &&
           dwWidth == desc.dwMaxTextureWidth && dwHeight == desc.dwMaxTextureHeight && made == format;
}

ORVuint D3DOrvel::GetSuitableTextureSize(ORVuint width, ORVuint height)
{
    D3DDEVICEDESC7 desc{};
    m_pDevice->GetCaps(&desc);
    return SuitableTextureSize(width, height, desc.dwMaxTextureWidth, desc.dwMaxTextureHeight);
}
