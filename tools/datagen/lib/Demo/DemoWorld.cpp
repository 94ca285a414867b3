/*
 * Turns a scene and the light-map atlas built from it into one world description. The atlas is
 * read from its file, copied into the description and also used to look up the page and light-map
 * corners of each face. Mesh and face numbers are counted here in scene order, so the scene must
 * be the one the atlas was built from, with its objects in the same order.
 */
#include "tools/datagen/lib/Demo/DemoWorld.h"

#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "tools/datagen/lib/Base/ByteWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace datagen {

namespace {

constexpr std::uint32_t kLightMappedFormat = 0x202;  // position, texture pair, light-map pair

AtlasDesc AtlasOf(const QXLightMapSet& a_Set)
{
    AtlasDesc atlas;
    std::copy_n(a_Set.GetHeader(), atlas.Header.size(), atlas.Header.begin());
    atlas.nFaceKeys = a_Set.GetFaceKeyCount();
    for (int i = 0; i < a_Set.GetPageCount(); ++i) {
        const QXLightMapPage& page = *a_Set.GetPage(i);
        AtlasPage out;
        out.nKey = page.nKey;
        out.nSide = page.nSide;
        for (int f = 0; f < page.nFaceCount; ++f) {
            AtlasFace face;
            face.nKey = page.pFaces[f].nKey;
            std::copy_n(page.pFaces[f].fUV, 6, face.UV.begin());
            out.Faces.push_back(face);
        }
        // Three bytes a texel, widened before multiplying.
        const size_t nBytes = static_cast<size_t>(page.nSide) * page.nSide * 3;
        out.Texels.assign(page.pTexels, page.pTexels + nBytes);
        atlas.Pages.push_back(out);
    }
    return atlas;
}

}  // namespace

WorldDesc DemoWorldDesc(const SceneFile& a_Scene, const std::filesystem::path& a_Atlas, int a_nGuide, int a_nTexture)
{
    QXLightMapSet set;
    set.ReadAtlasFile(a_Atlas.c_str());
    WorldDesc desc;
    desc.LightMaps = AtlasOf(set);
    desc.nGuide = a_nGuide;

    WorldGroup group;
    group.Nodes.push_back(WorldNode{});  // the root
    WorldBone root;
    root.Poses = {WorldIdentity()};
    // Both counters pass over objects that are not meshes. In a scene of a floor with 2 faces and
    // walls with 8, the floor is mesh 0 with face keys 0 and 1, the walls mesh 1 with keys 2 to 9.
    int nFaceKey = 0;
    std::uint32_t nMesh = 0;
    for (const SceneObject& object : a_Scene.Objects) {
        if (object.nKind != SceneObjectKind::Mesh)
            continue;
        const SceneMeshData& mesh = object.Mesh;
        WorldNode node;
        node.nFormat = kLightMappedFormat;
        // Each mesh brings exactly one submesh, so the mesh's index is also the index of its
        // material.
        node.nFirstMaterial = nMesh;
        WorldSubmesh sub;
        sub.Material.Colors = {0.2f, 0.2f, 0.2f, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
        sub.Material.nTexture = a_nTexture;
        sub.Material.nTextureMode = 1;
        // The faces of each page of the key, page by page.
        const int nPages = set.CountByKey(static_cast<int>(nMesh));
        std::vector<std::vector<size_t>> byPage(static_cast<size_t>(std::max(nPages, 0)));
        const int nFirstPage = set.FindByKey(static_cast<int>(nMesh));
        for (size_t f = 0; f < mesh.Faces.size(); ++f) {
            const QXLightMapFaceRef ref = set.FindFace(nFaceKey + static_cast<int>(f));
            // Pages are counted from the key's first one, which takes the pages of a key to lie
            // next to each other. A face without a page, or on a page of another key, ends the
            // build.
            const int n = ref.nPage - nFirstPage;
            if (ref.nPage < 0 || n < 0 || n >= nPages)
                throw std::runtime_error("demo world: a face has no light map of its mesh's key");
            byPage[static_cast<size_t>(n)].push_back(f);
        }
        for (const std::vector<size_t>& faces : byPage) {
            // One count per page, even when it is 0, and the triangles follow in the same page
            // order, so the counts alone tell which page a triangle belongs to.
            sub.PageTriangles.push_back(static_cast<std::uint32_t>(faces.size()));
            for (size_t f : faces) {
                const QXLightMapFaceRef ref = set.FindFace(nFaceKey + static_cast<int>(f));
                for (int c = 0; c < 3; ++c) {
                    const SceneVec3& p = mesh.Vertices[static_cast<size_t>(mesh.Faces[f].Corners[c])];
                    const SceneVec2 uv = mesh.TexFaces.empty()
                                             ? SceneVec2{}
                                             : mesh.TexVertices[static_cast<size_t>(mesh.TexFaces[f][c])];
                    // Taken before the insert, so it is the index of the vertex about to be added,
                    // at seven floats each. Corners are not shared, so 16 bits reach as far as
                    // 21845 faces a mesh.
                    sub.Indices.push_back(static_cast<std::uint16_t>(node.Vertices.size() / 7));
                    node.Vertices.insert(node.Vertices.end(),
                                         {p[0], p[1], p[2], uv[0], uv[1], ref.UV.fUV[2 * c], ref.UV.fUV[2 * c + 1]});
                }
            }
        }
        node.Submeshes = {sub};
        group.Nodes.push_back(node);
        WorldBone bone;
        bone.Poses = {WorldIdentity()};
        group.Bones.push_back(bone);
        // The root is not in the list yet: the size after adding the first bone is 1, which is
        // that bone's index once the root stands in front.
        root.Children.push_back(static_cast<std::uint32_t>(group.Bones.size()));
        nFaceKey += static_cast<int>(mesh.Faces.size());
        ++nMesh;
    }
    // Puts the bones in the order of the nodes, where the root was added first.
    group.Bones.insert(group.Bones.begin(), root);
    desc.Groups = {group};
    return desc;
}

}  // namespace datagen
