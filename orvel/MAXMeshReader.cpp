// Mesh data: the vertex, face, texture, colour and normal lists of one *MESH block.
#include "orvel/MAXSceneReader.h"

#include <algorithm>

namespace {

// Zeroed arrays: the vector and matrix types leave their members uninitialised on purpose.
template <class T>
MAXArray<T> MakeArray(std::int32_t a_nCount)
{
    // An empty list is a null array, which ParseMeshData relies on when it tests normals.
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
    // Five items need 9 bytes: five one-character words and four gaps. a_nItems must be at least
    // 1, since 0 would wrap around to a huge unsigned value.
    return 2 * a_nItems - 1;
}

// "%s%s%s%d%s%d%s%d" as one formatted read: the face keyword, its number with its colon, then a
// label before each corner's index.
void ReadFaceCorners(MAXLexer& a_rLex, MAXFace& a_rFace)
{
    // Gives up quietly when the input runs out; corners not reached keep the 0 that MakeArray put
    // there.
    if (!a_rLex.SkipWord() || !a_rLex.SkipWord())
        return;
    for (std::int32_t& rnIndex : a_rFace.v) {
        if (!a_rLex.SkipWord() || !a_rLex.ReadInt(rnIndex))
            return;
    }
}

}  // namespace

// Dispatches on the keywords of the block until its closing brace. A list is sized by the count
// known when the list is met, so the count has to come first in the file. The list parsers report
// what they allocated through the local counters, and a_rOwner only supplies the node name for
// error messages.
void MAXSceneReader::ParseMeshData(MAXMesh& a_rMesh, const MAXNode& a_rOwner)
{
    // What each array holds now; the counts are set from these at the end, so a count that came
    // after its list, or without one, never describes entries that are not there.
    std::int32_t nVertices = a_rMesh.numvertex;
    std::int32_t nFaces = a_rMesh.numfaces;
    // Normals have no count of their own in the mesh; they are kept per face, three at a time.
    std::int32_t nNormals = a_rMesh.normals != nullptr ? a_rMesh.numfaces : 0;
    std::int32_t nTexVertices = a_rMesh.numtvertex;
    std::int32_t nTexFaces = a_rMesh.numtvfaces;
    std::int32_t nColorVertices = a_rMesh.numcvertex;
    std::int32_t nColorFaces = a_rMesh.numcvfaces;

    // Passes the opening brace on the *MESH line. Read as a token, it would reach the "{" branch
    // below and the whole mesh would be skipped as an unknown block.
    m_rLex.SkipRestOfLine();
    for (;;) {
        const std::string_view token = m_rLex.ReadToken();
        // An empty token is taken as the end of the input, so a block without its closing brace
        // still ends the loop.
        if (token.empty() || token == "}")
            break;
        if (token == "*MESH_NUMVERTEX") {
            m_rLex.ReadInt(a_rMesh.numvertex);
            m_rLex.SkipRestOfLine();
        } else if (token == "*MESH_NUMFACES") {
            m_rLex.ReadInt(a_rMesh.numfaces);
            m_rLex.SkipRestOfLine();
        } else if (token == "*MESH_VERTEX_LIST") {
            ParseVertexList(a_rMesh.numvertex, a_rMesh.vertexlist, nVertices, "*MESH_VERTEX_LIST");
        } else if (token == "*MESH_FACE_LIST") {
            ParseFaceList(a_rMesh, nFaces);
        } else if (token == "*MESH_NUMTVERTEX") {
            m_rLex.ReadInt(a_rMesh.numtvertex);
            m_rLex.SkipRestOfLine();
        } else if (token == "*MESH_TVERTLIST") {
            ParseTexVertexList(a_rMesh, nTexVertices);
        } else if (token == "*MESH_NUMTVFACES") {
            m_rLex.ReadInt(a_rMesh.numtvfaces);
            m_rLex.SkipRestOfLine();
        } else if (token == "*MESH_TFACELIST") {
            ParseIndexList(a_rMesh.numtvfaces, a_rMesh.tfacelist, nTexFaces, "*MESH_TFACELIST");
        } else if (token == "*MESH_FACEMAPLIST") {
            // Builds both the texture vertices and the texture faces, so it replaces what
            // *MESH_TVERTLIST and *MESH_TFACELIST made earlier, and they replace its work if they
            // come later.
            ParseFaceMapList(a_rMesh, nTexVertices, nTexFaces);
        } else if (token == "*MESH_NUMCVERTEX") {
            m_rLex.ReadInt(a_rMesh.numcvertex);
            m_rLex.SkipRestOfLine();
        } else if (token == "*MESH_CVERTLIST") {
            ParseColorVertexList(a_rMesh, nColorVertices);
        } else if (token == "*MESH_NUMCVFACES") {
            m_rLex.ReadInt(a_rMesh.numcvfaces);
            m_rLex.SkipRestOfLine();
        } else if (token == "*MESH_CFACELIST") {
            ParseIndexList(a_rMesh.numcvfaces, a_rMesh.cfacelist, nColorFaces, "*MESH_CFACELIST");
        } else if (token == "*MESH_NORMALS") {
            ParseNormals(a_rMesh, nNormals);
        } else if (token == "{") {
            // Unknown keywords fall through word by word, but a block behind one must go as a
            // whole, or its closing brace would be taken for the end of the mesh.
            m_rLex.SkipBlock();
        }
    }

    // For a mesh that was empty before, an announced count of 8 vertices without a vertex list
    // ends up as 0 here.
    a_rMesh.numvertex = nVertices;
    a_rMesh.numfaces = nFaces;
    a_rMesh.numtvertex = nTexVertices;
    a_rMesh.numtvfaces = nTexFaces;
    a_rMesh.numcvertex = nColorVertices;
    a_rMesh.numcvfaces = nColorFaces;
    // Both lists are sized from numfaces at the time they are read, so a second *MESH_NUMFACES
    // between them, or normals without a face list, makes the two differ.
    if (a_rMesh.normals != nullptr && nNormals != nFaces)
        Fail("Mesh \"%s\": normals for %d faces on a mesh of %d faces", a_rOwner.name.c_str(), nNormals, nFaces);
    // Checked only now because a face list may stand before the vertices it refers to.
    CheckIndices(a_rOwner, a_rMesh.facelist, nFaces, nVertices, "face");
    CheckIndices(a_rOwner, a_rMesh.tfacelist, nTexFaces, nTexVertices, "texture face");
    CheckIndices(a_rOwner, a_rMesh.cfacelist, nColorFaces, nColorVertices, "colour face");
}

// Valid indexes run from 0 to a_nVertices - 1: with 4 vertices, 3 passes while 4 and -1 fail. When
// a_nFaces is 0 the array may be null, as it is not touched. Faces left at zero fail as well if
// there are no vertices at all.
void MAXSceneReader::CheckIndices(const MAXNode& a_rOwner, const MAXArray<MAXFace>& a_rFaces, std::int32_t a_nFaces,
                                  std::int32_t a_nVertices, const char* a_szWhat) const
{
    for (std::int32_t f = 0; f < a_nFaces; ++f) {
        for (std::int32_t nIndex : a_rFaces[f].v) {
            if (nIndex < 0 || nIndex >= a_nVertices)
                Fail("Mesh \"%s\": %s %d uses vertex %d of %d", a_rOwner.name.c_str(), a_szWhat, f, nIndex, a_nVertices);
        }
    }
}

void MAXSceneReader::ParseVertexList(std::int32_t a_nCount, MAXArray<ORVVector3>& a_rList, std::int32_t& a_rnMade,
                                     const char* a_szWhat)
{
    m_rLex.SkipRestOfLine();
    // The five items are the keyword, the entry's number and three coordinates, so an entry takes
    // at least 9 bytes.
    const std::int32_t nCount = CheckCount(a_nCount, EntryBytes(5), a_szWhat);
    a_rList = MakeArray<ORVVector3>(nCount);
    a_rnMade = nCount;
    for (std::int32_t i = 0; i < nCount; ++i) {
        // The keyword and the entry's number are dropped: vertices are stored in the order they
        // appear, whatever numbers they carry.
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        // Zeroed so that a coordinate ReadFloats does not fill still has a defined value.
        float xyz[3] = {};
        m_rLex.ReadFloats(xyz, 3);
        a_rList[i] = ORVVector3(xyz[0], xyz[1], xyz[2]);
        m_rLex.SkipRestOfLine();
    }
    // Passes surplus entries and the closing brace of the list; left unread, that brace would end
    // the loop in ParseMeshData and the rest of the mesh would be lost.
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseTexVertexList(MAXMesh& a_rMesh, std::int32_t& a_rnMade)
{
    m_rLex.SkipRestOfLine();
    // Four items, 7 bytes at least: only two coordinates are required.
    const std::int32_t nCount = CheckCount(a_rMesh.numtvertex, EntryBytes(4), "*MESH_TVERTLIST");
    a_rMesh.tvertlist = MakeArray<MAXTexVertex>(nCount);
    a_rnMade = nCount;
    for (std::int32_t i = 0; i < nCount; ++i) {
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        float uv[2] = {};
        m_rLex.ReadFloats(uv, 2);
        a_rMesh.tvertlist[i] = {uv[0], uv[1]};
        // Also drops a third texture coordinate, which is not stored.
        m_rLex.SkipRestOfLine();
    }
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseColorVertexList(MAXMesh& a_rMesh, std::int32_t& a_rnMade)
{
    m_rLex.SkipRestOfLine();
    // The count and the list are those of the colours alone; they need not match the number of
    // vertices, because colour faces index this list separately.
    const std::int32_t nCount = CheckCount(a_rMesh.numcvertex, EntryBytes(5), "*MESH_CVERTLIST");
    a_rMesh.cvertlist = MakeArray<MAXColorVertex>(nCount);
    a_rnMade = nCount;
    for (std::int32_t i = 0; i < nCount; ++i) {
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        float rgb[3] = {};
        m_rLex.ReadFloats(rgb, 3);
        a_rMesh.cvertlist[i] = {rgb[0], rgb[1], rgb[2]};
        m_rLex.SkipRestOfLine();
    }
    m_rLex.SkipBlock();
}

// Serves texture faces and colour faces alike, which share one line form: keyword, number and
// three indexes. The indexes are stored unchecked, since the list they point into may not have
// been read yet; CheckIndices looks at them at the end of the mesh.
void MAXSceneReader::ParseIndexList(std::int32_t a_nCount, MAXArray<MAXFace>& a_rList, std::int32_t& a_rnMade,
                                    const char* a_szWhat)
{
    m_rLex.SkipRestOfLine();
    const std::int32_t nCount = CheckCount(a_nCount, EntryBytes(5), a_szWhat);
    a_rList = MakeArray<MAXFace>(nCount);
    a_rnMade = nCount;
    for (std::int32_t i = 0; i < nCount; ++i) {
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        m_rLex.ReadInts(a_rList[i].v, 3);
        m_rLex.SkipRestOfLine();
    }
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseFaceList(MAXMesh& a_rMesh, std::int32_t& a_rnMade)
{
    m_rLex.SkipRestOfLine();
    // Eight items, 15 bytes at least: keyword, number and three pairs of label and index. The
    // material part is left out of this lower bound.
    const std::int32_t nCount = CheckCount(a_rMesh.numfaces, EntryBytes(8), "*MESH_FACE_LIST");
    a_rMesh.facelist = MakeArray<MAXFace>(nCount);
    // Runs parallel to facelist, one material number for each face.
    a_rMesh.mtlids = MakeArray<std::int32_t>(nCount);
    a_rnMade = nCount;
    for (std::int32_t f = 0; f < nCount; ++f) {
        ReadFaceCorners(m_rLex, a_rMesh.facelist[f]);
        // Passes whatever stands between the corners and the material number. The search is not
        // bound to one line, so each face has to carry its own *MESH_MTLID.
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

// Turns texture coordinates given per face into the usual pair of vertex list and face list.
// Corners are not shared between faces, even where their coordinates are equal. The size comes
// from numfaces, not from a texture count, so *MESH_NUMFACES has to come first.
void MAXSceneReader::ParseFaceMapList(MAXMesh& a_rMesh, std::int32_t& a_rnTexMade, std::int32_t& a_rnFacesMade)
{
    m_rLex.SkipRestOfLine();
    // A face is a header line, three lines of a word and two numbers, and a closing line.
    const std::int32_t nFaces = CheckCount(a_rMesh.numfaces, 1 + 3 * 6 + 1, "*MESH_FACEMAPLIST");
    // Two faces make 6 texture vertices, with the indexes 0 1 2 and 3 4 5.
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
            float uv[2] = {};
            m_rLex.ReadFloats(uv, 2);
            // Corner 1 of face 2 goes to slot 3 * 2 + 1 = 7, and the index written below names the
            // same slot, so it stays under 3 * nFaces.
            a_rMesh.tvertlist[3 * m + n] = {uv[0], uv[1]};
            m_rLex.SkipRestOfLine();
            a_rMesh.tfacelist[m].v[n] = 3 * m + n;
        }
        // Passes the closing line of this face, so the next round starts on the header of the next
        // one.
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
    // Counts faces, not vectors, because ParseMeshData compares it with the number of faces.
    a_rnMade = nFaces;
    for (std::int32_t f = 0; f < nFaces; ++f) {
        // The face's own line is passed over; only the three corner lines below it are stored.
        m_rLex.SkipRestOfLine();
        for (std::int32_t c = 0; c < 3; ++c) {
            // The vertex number is dropped, so a normal belongs to a corner by its place in the
            // file alone: corner 0 of face 2 lands in slot 6.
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
