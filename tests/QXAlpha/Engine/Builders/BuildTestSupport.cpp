/*
 * Turns triangles into a scene object, objects into a scene, and a scene into a file that the
 * tree's own builder reads back, so each test built this way covers the file path as well. The
 * fixture keeps ownership of the trees and hands out references that last until tear-down.
 */
#include "tests/QXAlpha/Engine/Builders/BuildTestSupport.h"

using namespace datagen;

SceneObject TriangleMesh(const std::string& a_strName, const std::vector<SceneVec3>& a_Vertices,
                         const std::vector<SceneIndices>& a_Faces, const std::vector<SceneVec3>& a_Normals)
{
    SceneObject object;
    object.strName = a_strName;
    object.TM = IdentityRows();
    object.Mesh.Vertices = a_Vertices;
    for (size_t f = 0; f < a_Faces.size(); ++f) {
        object.Mesh.Faces.push_back(SceneFace{a_Faces[f], 0});
        // A normal list shorter than the face list is allowed; the faces past its end get (0, 0,
        // 1).
        const SceneVec3 normal = f < a_Normals.size() ? a_Normals[f] : SceneVec3{0, 0, 1};
        object.Mesh.Normals.push_back({normal, normal, normal});
    }
    return object;
}

SceneFile SceneOf(std::vector<SceneObject> a_Objects)
{
    SceneFile scene;
    scene.Header = SceneHeader{};
    scene.Objects = std::move(a_Objects);
    return scene;
}

void BuildTest::TearDown()
{
    // Release comes before clear() deletes the trees, and both run while the renderer they point
    // to still exists.
    for (auto& pTree : m_Trees)
        pTree->Release();
    m_Trees.clear();
    FileLayerTest::TearDown();
}

std::string BuildTest::WriteScene(const SceneFile& a_Scene, const std::string& a_strName)
{
    const std::filesystem::path path = Work() / a_strName;
    WriteSceneFile(path, a_Scene);
    return path.string();
}

QXBSPTree& BuildTest::NewTree()
{
    m_Trees.push_back(std::make_unique<QXBSPTree>(&m_Renderer));
    // The reference survives later growth of m_Trees, because only the unique_ptrs move.
    return *m_Trees.back();
}

QXBSPTree& BuildTest::Build(const SceneFile& a_Scene)
{
    QXBSPTree& tree = NewTree();
    tree.BuildFromScene(WriteScene(a_Scene).c_str());
    return tree;
}
