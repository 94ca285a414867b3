// Shared set-up of the text scene tests: a file layer over a temporary directory, message boxes
// recorded instead of shown, scenes loaded from text or from the scene writer, and a full text
// description of a scene for comparing two loads.
#pragma once

#include "orvel/Scene/MAXScene.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Models/SceneWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class SceneTest : public FileLayerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the text as Work/<a_strName> and loads it by its absolute path.
    std::unique_ptr<MAXScene> LoadText(const std::string& a_strText, const std::string& a_strName = "scene.orv");
    std::unique_ptr<MAXScene> LoadScene(const datagen::SceneFile& a_Scene);
    // The path of a file under the work root.
    std::string WorkPath(const std::string& a_strName) const;

    // The texts of the message boxes shown so far (UTF-8); every box had an empty caption.
    static std::vector<std::string> Boxes();
    static void ClearBoxes();
};

// Every field of the scene, floats by their bits, records by kind: two loads that read the same
// scene describe it alike.
std::string DescribeScene(const MAXScene& a_Scene);

// The record of a name, of the kind the caller expects (the scene's name lists say which).
template <class T>
const T& Node(const MAXScene& a_Scene, const std::string& a_strName)
{
    const MAXNode* pNode = a_Scene.GetNode(a_strName);
    if (pNode == nullptr)
        throw std::runtime_error("no node " + a_strName);
    return static_cast<const T&>(*pNode);
}

// A scene with every kind of section and object: header, materials (maps, a two-sided multi-
// material), a node hierarchy with sampled transforms, static, skinned and animated meshes, a light
// and a camera with keys.
datagen::SceneFile RichScene();

// A "Multi/Sub-Object" material with one sub-material per entry, numbered from 0, two-sided
// where the entry is true.
datagen::SceneMaterial MultiMaterial(const std::vector<bool>& a_TwoSided);

// A mesh object "M" of one face (0, 1, 2) per sub-material index, under the material reference.
datagen::SceneObject MeshWithSubMaterials(std::optional<std::int32_t> a_Ref, const std::vector<std::int32_t>& a_Ids);

// A mesh object of the given faces (corner indices and sub-materials) over a_nVertices vertices
// (vertex v at (v, v / 2, -1)), with the corner normals (0.25, 0, z), (0, 0.5, z), (0, 0, -z) on
// face f, z = 1 + f: every corner of every face has a normal of its own.
datagen::SceneObject MeshObject(const std::string& a_strName, std::int32_t a_nVertices,
                                const std::vector<datagen::SceneFace>& a_Faces);
