// The three mesh objects (*MESH, *PHYSIQUEMESH, *ANIMMESH): their blocks, skin links, animation
// frames, and what every mesh gets when its block ends: the sub-material clamp and the mirrored
// copies of two-sided faces.
#include "orvel/Scene/MAXSceneReader.h"

#include <algorithm>

// The keywords shared by the three mesh objects, which try their own first and pass the rest here.
// What is neither mesh data nor a material reference goes on to ParseNodeKeyword, whose result is
// returned.
bool MAXSceneReader::ParseMeshKeyword(std::string_view a_Token, MAXMesh& a_rMesh, NodeKeys& a_rKeys)
{
    if (a_Token == "*MESH") {
        // The mesh is passed twice because it owns its own data; ParseMeshAnimation passes a frame
        // and the mesh it belongs to.
        ParseMeshData(a_rMesh, a_rMesh);
        return true;
    }
    if (a_Token == "*MATERIAL_REF") {
        ParseMaterialRef(a_rMesh);
        return true;
    }
    return ParseNodeKeyword(a_Token, a_rMesh, a_rKeys);
}

// Shifts the file's reference up by one, because entry 0 of the material tables is the default
// record that ParseMaterialList puts first: 0 in the file becomes 1, and -1 becomes 0. The largest
// value cannot be shifted without overflow and becomes -1, which ValidMaterialRef later turns into
// 0. Without a number the old reference stays.
void MAXSceneReader::ParseMaterialRef(MAXMesh& a_rMesh)
{
    std::int32_t nRef = 0;
    if (m_rLex.ReadInt(nRef))
        a_rMesh.materialref = nRef < INT32_MAX ? nRef + 1 : -1;  // -1 lies outside every table
    m_rLex.SkipRestOfLine();
}

void MAXSceneReader::ParseMeshObject()
{
    auto pMesh = std::make_unique<MAXMesh>();
    NodeKeys keys;
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) { ParseMeshKeyword(a_Token, *pMesh, keys); });
    // Waits for the end of the block, since *MATERIAL_REF may come after *MESH and finishing needs
    // both the faces and the reference.
    FinishMesh(*pMesh);
    RegisterNode(std::move(pMesh), &m_rScene.meshnames, true);
}

// Reads a mesh with bone links. ParsePhysique sizes the links by the vertex count known when
// *PHYSIQUE is met, so a *MESH that changes the count afterwards is caught by the comparison
// below. linkcounts stays null on a mesh without *PHYSIQUE, which skips that comparison.
void MAXSceneReader::ParsePhysiqueMesh()
{
    auto pMesh = std::make_unique<MAXPhysiqueMesh>();
    NodeKeys keys;
    std::int32_t nLinkVertices = 0;
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*PHYSIQUE")
            ParsePhysique(*pMesh, nLinkVertices);
        else
            ParseMeshKeyword(a_Token, *pMesh, keys);
    });
    // The skinning reads one link entry per vertex.
    if (pMesh->linkcounts != nullptr && nLinkVertices != pMesh->numvertex)
        Fail("Mesh \"%s\": bone links for %d vertices on a mesh of %d vertices", pMesh->name.c_str(), nLinkVertices,
             pMesh->numvertex);
    // The mirrored faces added here refer to existing vertices, so the link count just compared
    // still holds.
    FinishMesh(*pMesh);
    RegisterNode(std::move(pMesh), &m_rScene.physiquemeshnames, true);
}

// Reads for each vertex three words and a link count, then for each link a word, a bone name and a
// weight. The three arrays run parallel by vertex, and the two inner ones by link. The vertex
// count comes from the mesh, not from this block, and is reported back for the caller's check.
void MAXSceneReader::ParsePhysique(MAXPhysiqueMesh& a_rMesh, std::int32_t& a_rnLinkVertices)
{
    for (int i = 0; i < 3; ++i)
        m_rLex.SkipRestOfLine();
    // A vertex is at least three words and its link count; a link a word, a quoted name and a weight.
    const std::int32_t nVertices = CheckCount(a_rMesh.numvertex, 7, "*PHYSIQUE vertices");
    a_rMesh.linkcounts.reset(new std::int32_t[static_cast<size_t>(nVertices)]());
    a_rMesh.linkbones.reset(new MAXArray<std::string>[static_cast<size_t>(nVertices)]);
    a_rMesh.linkweights.reset(new MAXArray<float>[static_cast<size_t>(nVertices)]);
    a_rnLinkVertices = nVertices;
    for (std::int32_t v = 0; v < nVertices; ++v) {
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        m_rLex.ReadToken();
        std::int32_t nLinks = 0;
        m_rLex.ReadInt(nLinks);
        m_rLex.SkipRestOfLine();
        if (nLinks < 1)
            continue;  // no links: the count stays 0 and both arrays null
        nLinks = CheckCount(nLinks, 6, "*PHYSIQUE links");
        a_rMesh.linkcounts[v] = nLinks;
        a_rMesh.linkbones[v].reset(new std::string[static_cast<size_t>(nLinks)]);
        // Zeroed, so a weight that cannot be read stays 0.
        a_rMesh.linkweights[v].reset(new float[static_cast<size_t>(nLinks)]());
        for (std::int32_t l = 0; l < nLinks; ++l) {
            m_rLex.ReadToken();
            a_rMesh.linkbones[v][l] = m_rLex.ReadQuotedString();
            m_rLex.ReadFloat(a_rMesh.linkweights[v][l]);
            m_rLex.SkipRestOfLine();
        }
    }
    // Two blocks are still open at this point, so two skips are needed to get past the closing
    // brace of the outer one.
    m_rLex.SkipBlock();
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseAnimMesh()
{
    auto pMesh = std::make_unique<MAXAnimMesh>();
    NodeKeys keys;
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*MESH_ANIMATION")
            ParseMeshAnimation(*pMesh);
        else
            ParseMeshKeyword(a_Token, *pMesh, keys);
    });
    // The mesh comes before its frames: this call brings materialref into the range of the tables,
    // and FinishFrame below uses it as an index without checking it.
    FinishMesh(*pMesh);
    for (std::int32_t i = 0; i < pMesh->framecount; ++i)
        FinishFrame(pMesh->frames[i], pMesh->materialref, *pMesh);
    RegisterNode(std::move(pMesh), &m_rScene.animmeshnames, true);
}

// Works out the frame count from the scene header, as the block is not asked for one, and reads
// each frame as a mesh of its own.
void MAXSceneReader::ParseMeshAnimation(MAXAnimMesh& a_rMesh)
{
    m_rLex.SkipRestOfLine();
    // Held in 64 bits so that the subtraction below cannot overflow. With first frame 0, last
    // frame 100 and a step of 5 the count is 101 / 5 + 1 = 21.
    const std::int64_t nStep = m_rScene.framepersample;
    const std::int64_t nFrames =
        nStep > 0 ? (static_cast<std::int64_t>(m_rScene.lastframe) - m_rScene.firstframe + 1) / nStep + 1 : 0;
    if (nFrames < 1) {
        // No usable frame step (no *SCENE header before the object, or a step below 1), or the
        // last frame before the first: the block is passed over.
        m_rLex.SkipBlock();
        return;
    }
    // A frame the file supplies is at least "*MESH", a line end and a brace.
    a_rMesh.framecount = CheckCount(nFrames, 8, "*MESH_ANIMATION frames");
    a_rMesh.frames.reset(new MAXMesh[static_cast<size_t>(a_rMesh.framecount)]);
    for (std::int32_t i = 0; i < a_rMesh.framecount; ++i) {
        if (m_rLex.ReadToken() != "*MESH")
            break;
        ParseMeshData(a_rMesh.frames[i], a_rMesh);
    }
}

// Maps a reference outside the tables to entry 0. It returns 0 for empty tables too, where even
// entry 0 does not exist, so users of the result must still test materialrefcount.
std::int32_t MAXSceneReader::ValidMaterialRef(std::int32_t a_nRef) const
{
    return a_nRef >= 0 && a_nRef < m_rScene.materialrefcount ? a_nRef : 0;
}

void MAXSceneReader::FinishMesh(MAXMesh& a_rMesh)
{
    a_rMesh.materialref = ValidMaterialRef(a_rMesh.materialref);
    FinishFrame(a_rMesh, a_rMesh.materialref, a_rMesh);
}

// The order matters: a face whose sub-material index is out of range must first fall back to 0, or
// it would match no sub-material in the second step and get no mirrored copy. a_nMaterialRef must
// already be valid.
void MAXSceneReader::FinishFrame(MAXMesh& a_rMesh, std::int32_t a_nMaterialRef, const MAXNode& a_rOwner)
{
    ClampSubMaterials(a_rMesh, a_nMaterialRef);
    DuplicateTwoSidedFaces(a_nMaterialRef, a_rMesh, a_rOwner);
}

void MAXSceneReader::ClampSubMaterials(MAXMesh& a_rMesh, std::int32_t a_nMaterialRef) const
{
    // A single material (count 0) has only sub-material 0; indices beyond a multi-material's
    // count, and negative ones, fall back to 0.
    const std::int32_t nCount = m_rScene.materialrefcount > 0 ? m_rScene.submaterialcount[a_nMaterialRef] : 0;
    for (std::int32_t f = 0; f < a_rMesh.numfaces; ++f) {
        std::int32_t& rnId = a_rMesh.mtlids[f];
        if (rnId < 0 || rnId >= nCount)
            rnId = 0;
    }
}

namespace {

// The array grown by a_nMore entries, the old ones first; the caller fills the new ones.
template <class T>
MAXArray<T> Grow(const MAXArray<T>& a_rOld, std::int32_t a_nOld, std::int32_t a_nMore)
{
    // Entries past the old ones are not initialised for plain number types, so the caller has to
    // write all a_nMore of them.
    MAXArray<T> pNew(new T[static_cast<size_t>(a_nOld) + static_cast<size_t>(a_nMore)]);
    std::copy_n(a_rOld.get(), a_nOld, pNew.get());
    return pNew;
}

// Swapping the last two corners reverses the winding while the first corner stays in place: (4, 7,
// 9) becomes (4, 9, 7).
MAXFace Mirrored(const MAXFace& a_rFace)
{
    return {{a_rFace.v[0], a_rFace.v[2], a_rFace.v[1]}};
}

}  // namespace

// Appends a reversed copy of each face whose sub-material is two-sided, one sub-material at a
// time. With 10 faces, 4 of them using a two-sided sub-material 0, the copies take positions 10 to
// 13 and the next round starts from 14 faces. A copy keeps its sub-material index, so later
// rounds, which look for other indices, do not copy it again.
void MAXSceneReader::DuplicateTwoSidedFaces(std::int32_t a_nMaterialRef, MAXMesh& a_rMesh, const MAXNode& a_rOwner)
{
    if (m_rScene.materialrefcount == 0)
        return;
    const std::int32_t nFirst = m_rScene.submaterialstart[a_nMaterialRef];
    // A single material has a count of 0 but still owns one record, hence at least one round.
    const std::int32_t nSubCount = std::max(1, m_rScene.submaterialcount[a_nMaterialRef]);
    for (std::int32_t i = 0; i < nSubCount; ++i) {
        if (m_rScene.materials[nFirst + i].twosided == 0)
            continue;
        const std::int32_t nOld = a_rMesh.numfaces;
        const std::int32_t nMore =
            static_cast<std::int32_t>(std::count(a_rMesh.mtlids.get(), a_rMesh.mtlids.get() + nOld, i));
        if (nMore == 0)
            continue;
        // A copy takes the same position in every per-face array.
        if ((a_rMesh.numtvfaces != 0 && a_rMesh.numtvfaces != nOld) ||
            (a_rMesh.numcvfaces != 0 && a_rMesh.numcvfaces != nOld))
            Fail(
                "Mesh \"%s\": two-sided faces need one texture and colour face per face (%d faces, %d texture "
                "faces, %d colour faces)",
                a_rOwner.name.c_str(), nOld, a_rMesh.numtvfaces, a_rMesh.numcvfaces);

        MAXArray<MAXFace> pFaces = Grow(a_rMesh.facelist, nOld, nMore);
        MAXArray<std::int32_t> pIds = Grow(a_rMesh.mtlids, nOld, nMore);
        // Normals are stored per corner, three to a face, so their sizes and positions are three
        // times those of the faces.
        MAXArray<ORVVector3> pNormals;
        if (a_rMesh.normals != nullptr)
            pNormals = Grow(a_rMesh.normals, 3 * nOld, 3 * nMore);
        MAXArray<MAXFace> pTexFaces;
        if (a_rMesh.numtvfaces != 0)
            pTexFaces = Grow(a_rMesh.tfacelist, nOld, nMore);
        MAXArray<MAXFace> pColorFaces;
        if (a_rMesh.numcvfaces != 0)
            pColorFaces = Grow(a_rMesh.cfacelist, nOld, nMore);

        std::int32_t p = nOld;
        // Stops at the old face count, so the copies being appended are not visited. The count
        // taken above makes p end exactly at nOld + nMore.
        for (std::int32_t f = 0; f < nOld; ++f) {
            if (pIds[f] != i)
                continue;
            pFaces[p] = Mirrored(pFaces[f]);
            pIds[p] = i;
            if (pNormals != nullptr) {
                // Each normal is negated to face the other way, and the last two are swapped to
                // follow the corners that Mirrored swaps. For f = 2 and p = 10, entries 30, 31 and
                // 32 take the negated entries 6, 8 and 7.
                pNormals[3 * p] = -pNormals[3 * f];
                pNormals[3 * p + 1] = -pNormals[3 * f + 2];
                pNormals[3 * p + 2] = -pNormals[3 * f + 1];
            }
            if (pTexFaces != nullptr)
                pTexFaces[p] = Mirrored(pTexFaces[f]);
            if (pColorFaces != nullptr)
                pColorFaces[p] = Mirrored(pColorFaces[f]);
            ++p;
        }

        // The mesh changes only now that the new arrays are filled. The face counts must grow
        // together, since the next round compares the texture and colour counts with numfaces
        // again.
        a_rMesh.facelist = std::move(pFaces);
        a_rMesh.mtlids = std::move(pIds);
        if (pNormals != nullptr)
            a_rMesh.normals = std::move(pNormals);
        if (pTexFaces != nullptr) {
            a_rMesh.tfacelist = std::move(pTexFaces);
            a_rMesh.numtvfaces += nMore;
        }
        if (pColorFaces != nullptr) {
            a_rMesh.cfacelist = std::move(pColorFaces);
            a_rMesh.numcvfaces += nMore;
        }
        a_rMesh.numfaces += nMore;
    }
}

// Fits the meshes already registered to a material list that came after them. An index that an
// earlier clamp set to 0 stays 0, even if the new tables would have allowed its former value.
void MAXSceneReader::CheckMaterialRefs()
{
    // Only the references and the clamp: the two-sided copies stay as the earlier tables made them.
    const auto recheck = [this](MAXMesh& a_rMesh) {
        a_rMesh.materialref = ValidMaterialRef(a_rMesh.materialref);
        ClampSubMaterials(a_rMesh, a_rMesh.materialref);
    };
    for (const std::string& strName : m_rScene.meshnames)
        recheck(static_cast<MAXMesh&>(*m_rScene.GetNode(strName)));
    for (const std::string& strName : m_rScene.physiquemeshnames)
        recheck(static_cast<MAXMesh&>(*m_rScene.GetNode(strName)));
    for (const std::string& strName : m_rScene.animmeshnames) {
        auto& rMesh = static_cast<MAXAnimMesh&>(*m_rScene.GetNode(strName));
        // Run before the frames, which are clamped by the mesh's reference and need it to be
        // valid.
        recheck(rMesh);
        for (std::int32_t i = 0; i < rMesh.framecount; ++i)
            ClampSubMaterials(rMesh.frames[i], rMesh.materialref);
    }
}
