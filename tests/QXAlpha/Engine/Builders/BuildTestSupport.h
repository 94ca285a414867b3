// Collision-tree build fixtures: text scenes written with the datagen writer under the test's work
// root, and trees built from them on a recording renderer.
#pragma once

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Models/SceneWriter.h"

#include <memory>
#include <string>

// A mesh object of triangles; every corner's normal is the face's a_Normals entry (or (0, 0, 1)).
datagen::SceneObject TriangleMesh(const std::string& a_strName, const std::vector<datagen::SceneVec3>& a_Vertices,
                                  const std::vector<datagen::SceneIndices>& a_Faces,
                                  const std::vector<datagen::SceneVec3>& a_Normals = {});
datagen::SceneFile SceneOf(std::vector<datagen::SceneObject> a_Objects);

class BuildTest : public FileLayerTest {
protected:
    void TearDown() override;

    // Writes the scene under the work root and returns its absolute path.
    std::string WriteScene(const datagen::SceneFile& a_Scene, const std::string& a_strName = "scene.orv");
    // An empty tree on the recording renderer; released and deleted at tear-down.
    QXBSPTree& NewTree();
    QXBSPTree& Build(const datagen::SceneFile& a_Scene);

    RecordingOrvel m_Renderer;
    std::vector<std::unique_ptr<QXBSPTree>> m_Trees;
};
