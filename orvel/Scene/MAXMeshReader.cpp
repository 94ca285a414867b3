// Mesh data: the vertex, face, texture, colour and normal lists of one *MESH block.
#include "orvel/Scene/MAXSceneReader.h"

#include <algorithm>

namespace {

// Zeroed arrays: the vector and matrix types leave their members uninitialised on purpose.
template <class T>
MAXArray<T> MakeArray(std::int32_t a_nCount)
{
    if (a_nCount <= 0)
        return nullptr;
    MAXArray<T> pArray(new T[static_cast<size_t>(a_nCount)]);
    std::fill_n(pArray.get(), a_nCount, T{});
    return pArray;
}

template <>
MAXArray<ORVVector3> MakeArray<ORVVector3>(std::int32_t a_nCount)
{
    if (a_nCount <= 0)
        return nullptr;
    MAXArray<ORVVector3> pArray(new ORVVector3[static_cast<size_t>(a_nCount)]);
    std::fill_n(pArray.get(), a_nCount, ORVVector3(0.0f, 0.0f, 0.0f));
    return pArray;
}

// Least bytes of one list entry: a word per item, with white space between them.
constexpr std::uint32_t EntryBytes(std::uint32_t a_nItems)
{
    return 2 * a_nItems - 1;
}

// "%s%s%s%d%s%d%s%d" as one formatted read: the face keyword, its number with its colon, then a
// label before each corner's index.
void ReadFaceCorners(MAXLexer& a_rLex, MAXFace& a_rFace)
{
    if (!a_rLex.SkipWord() || !a_rLex.SkipWord())
        return;
    for (std::int32_t& rnIndex : a_rFace.v) {
        if (!a_rLex.SkipWord() || !a_rLex.ReadInt(rnIndex))
            return;
    }
}

// "%f%f": a texture vertex's u and v.
void ReadTexVertex(MAXLexer& a_rLex, MAXTexVertex& a_rVertex)
{
    float uv[2] = {};
    a_rLex.ReadFloats(uv, 2);
    a_rVertex = {uv[0], uv[1]};
}

}  // namespace

template <class T, class ReadEntry>
void MAXSceneReader::ParseList(std::int32_t a_nCount, std::uint32_t a_nItems, const char* a_szWhat,
                               MAXArray<T>& a_rList, std::int32_t& a_rnMade, ReadEntry a_ReadEntry)
{
    m_rLex.SkipRestOfLine();
    const std::int32_t nCount = CheckCount(a_nCount, EntryBytes(a_nItems), a_szWhat);
    a_rList = MakeArray<T>(nCount);
    a_rnMade = nCount;
    for (std::int32_t i = 0; i < nCount; ++i) {
        // The entry keyword and the entry's number: entries are kept in file order.
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        a_ReadEntry(a_rList[i]);
        m_rLex.SkipRestOfLine();
    }
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseMeshData(MAXMesh& a_rMesh, const MAXNode& a_rOwner)
{
    // What each array holds now; the counts are set from these at the end, so a count that came
    // after its list, or without one, never describes entries that are not there.
    std::int32_t nVertices = a_rMesh.numvertex;
    std::int32_t nFaces = a_rMesh.numfaces;
    std::int32_t nNormals = a_rMesh.normals != nullptr ? a_rMesh.numfaces : 0;
    std::int32_t nTexVertices = a_rMesh.numtvertex;
    std::int32_t nTexFaces = a_rMesh.numtvfaces;
    std::int32_t nColorVertices = a_rMesh.numcvertex;
    std::int32_t nColorFaces = a_rMesh.numcvfaces;

    const auto readVector = [this](ORVVector3& a_rVector) {
        float xyz[3] = {};
        m_rLex.ReadFloats(xyz, 3);
        a_rVector = ORVVector3(xyz[0], xyz[1], xyz[2]);
    };
    const auto readIndices = [this](MAXFace& a_rFace) { m_rLex.ReadInts(a_rFace.v, 3); };
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*MESH_NUMVERTEX") {
            m_rLex.ReadInt(a_rMesh.numvertex);
            m_rLex.SkipRestOfLine();
        } else if (a_Token == "*MESH_NUMFACES") {
            m_rLex.ReadInt(a_rMesh.numfaces);
            m_rLex.SkipRestOfLine();
        } else if (a_Token == "*MESH_VERTEX_LIST") {
            ParseList(a_rMesh.numvertex, 5, "*MESH_VERTEX_LIST", a_rMesh.vertexlist, nVertices, readVector);
        } else if (a_Token == "*MESH_FACE_LIST") {
            ParseFaceList(a_rMesh, nFaces);
        } else if (a_Token == "*MESH_NUMTVERTEX") {
            m_rLex.ReadInt(a_rMesh.numtvertex);
            m_rLex.SkipRestOfLine();
        } else if (a_Token == "*MESH_TVERTLIST") {
            // A third coordinate on the line is skipped.
            ParseList(a_rMesh.numtvertex, 4, "*MESH_TVERTLIST", a_rMesh.tvertlist, nTexVertices,
                      [this](MAXTexVertex& a_rVertex) { ReadTexVertex(m_rLex, a_rVertex); });
        } else if (a_Token == "*MESH_NUMTVFACES") {
            m_rLex.ReadInt(a_rMesh.numtvfaces);
            m_rLex.SkipRestOfLine();
        } else if (a_Token == "*MESH_TFACELIST") {
            ParseList(a_rMesh.numtvfaces, 5, "*MESH_TFACELIST", a_rMesh.tfacelist, nTexFaces, readIndices);
        } else if (a_Token == "*MESH_FACEMAPLIST") {
            ParseFaceMapList(a_rMesh, nTexVertices, nTexFaces);
        } else if (a_Token == "*MESH_NUMCVERTEX") {
            m_rLex.ReadInt(a_rMesh.numcvertex);
            m_rLex.SkipRestOfLine();
        } else if (a_Token == "*MESH_CVERTLIST") {
            ParseList(a_rMesh.numcvertex, 5, "*MESH_CVERTLIST", a_rMesh.cvertlist, nColorVertices,
                      [this](MAXColorVertex& a_rVertex) {
                          float rgb[3] = {};
                          m_rLex.ReadFloats(rgb, 3);
                          a_rVertex = {rgb[0], rgb[1], rgb[2]};
                      });
        } else if (a_Token == "*MESH_NUMCVFACES") {
            m_rLex.ReadInt(a_rMesh.numcvfaces);
            m_rLex.SkipRestOfLine();
        } else if (a_Token == "*MESH_CFACELIST") {
            ParseList(a_rMesh.numcvfaces, 5, "*MESH_CFACELIST", a_rMesh.cfacelist, nColorFaces, readIndices);
        } else if (a_Token == "*MESH_NORMALS") {
            ParseNormals(a_rMesh, nNormals);
        } else if (a_Token == "{") {
            m_rLex.SkipBlock();
        }
    });

    a_rMesh.numvertex = nVertices;
    a_rMesh.numfaces = nFaces;
    a_rMesh.numtvertex = nTexVertices;
    a_rMesh.numtvfaces = nTexFaces;
    a_rMesh.numcvertex = nColorVertices;
    a_rMesh.numcvfaces = nColorFaces;
    if (a_rMesh.normals != nullptr && nNormals != nFaces)
        Fail("Mesh \"%s\": normals for %d faces on a mesh of %d faces", a_rOwner.name.c_str(), nNormals, nFaces);
    CheckIndices(a_rOwner, a_rMesh.facelist, nFaces, nVertices, "face");
    CheckIndices(a_rOwner, a_rMesh.tfacelist, nTexFaces, nTexVertices, "texture face");
    CheckIndices(a_rOwner, a_rMesh.cfacelist, nColorFaces, nColorVertices, "colour face");
}

void MAXSceneReader::CheckIndices(const MAXNode& a_rOwner, const MAXArray<MAXFace>& a_rFaces, std::int32_t a_nFaces,
                                  std::int32_t a_nVertices, const char* a_szWhat) const
{
    for (std::int32_t f = 0; f < a_nFaces; ++f) {
        for (std::int32_t nIndex : a_rFaces[f].v) {
            if (nIndex < 0 || nIndex >= a_nVertices)
                Fail("Mesh \"%s\": %s %d uses vertex %d of %d", a_rOwner.name.c_str(), a_szWhat, f, nIndex,
                     a_nVertices);
        }
    }
}

void MAXSceneReader::ParseFaceList(MAXMesh& a_rMesh, std::int32_t& a_rnMade)
{
    m_rLex.SkipRestOfLine();
    const std::int32_t nCount = CheckCount(a_rMesh.numfaces, EntryBytes(8), "*MESH_FACE_LIST");
    a_rMesh.facelist = MakeArray<MAXFace>(nCount);
    a_rMesh.mtlids = MakeArray<std::int32_t>(nCount);
    a_rnMade = nCount;
    for (std::int32_t f = 0; f < nCount; ++f) {
        ReadFaceCorners(m_rLex, a_rMesh.facelist[f]);
        for (;;) {
            const std::string_view token = m_rLex.ReadToken();
            if (token.empty() || token == "*MESH_MTLID")
                break;
        }
        m_rLex.ReadInt(a_rMesh.mtlids[f]);
        m_rLex.SkipRestOfLine();
    }
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseFaceMapList(MAXMesh& a_rMesh, std::int32_t& a_rnTexMade, std::int32_t& a_rnFacesMade)
{
    m_rLex.SkipRestOfLine();
    // A face is a header line, three lines of a word and two numbers, and a closing line.
    const std::int32_t nFaces = CheckCount(a_rMesh.numfaces, 1 + 3 * 6 + 1, "*MESH_FACEMAPLIST");
    a_rMesh.numtvertex = 3 * nFaces;
    a_rMesh.tvertlist = MakeArray<MAXTexVertex>(3 * nFaces);
    a_rMesh.numtvfaces = nFaces;
    a_rMesh.tfacelist = MakeArray<MAXFace>(nFaces);
    a_rnTexMade = 3 * nFaces;
    a_rnFacesMade = nFaces;
    for (std::int32_t m = 0; m < nFaces; ++m) {
        m_rLex.SkipRestOfLine();
        for (std::int32_t n = 0; n < 3; ++n) {
            m_rLex.ReadToken();
            ReadTexVertex(m_rLex, a_rMesh.tvertlist[3 * m + n]);
            m_rLex.SkipRestOfLine();
            a_rMesh.tfacelist[m].v[n] = 3 * m + n;
        }
        m_rLex.SkipRestOfLine();
    }
    // No block skip: the list's brace stands alone on the next line.
    m_rLex.SkipRestOfLine();
}

void MAXSceneReader::ParseNormals(MAXMesh& a_rMesh, std::int32_t& a_rnMade)
{
    m_rLex.SkipRestOfLine();
    // A face is a line of its own and three lines of two words and three numbers.
    const std::int32_t nFaces = CheckCount(a_rMesh.numfaces, 1 + 3 * (EntryBytes(5) + 1), "*MESH_NORMALS");
    a_rMesh.normals = MakeArray<ORVVector3>(3 * nFaces);
    a_rnMade = nFaces;
    for (std::int32_t f = 0; f < nFaces; ++f) {
        m_rLex.SkipRestOfLine();
        for (std::int32_t c = 0; c < 3; ++c) {
            m_rLex.ReadToken();
            m_rLex.ReadToken();
            float xyz[3] = {};
            m_rLex.ReadFloats(xyz, 3);
            a_rMesh.normals[3 * f + c] = ORVVector3(xyz[0], xyz[1], xyz[2]);
            m_rLex.SkipRestOfLine();
        }
    }
    m_rLex.SkipBlock();
}
