/*
 * Opens a scene file for ReadMAXScene to parse, looks records and trees up by name without adding
 * entries, and releases everything the scene owns.
 */
#include "orvel/Scene/MAXScene.h"

#include "orvel/Scene/MAXSceneReader.h"

MAXNode::MAXNode()
{
    tm.SetIdentity();
}

MAXNode::~MAXNode() = default;

MAXScene::MAXScene() = default;

MAXScene::~MAXScene()
{
    // Tables first, then the records through their own destructors, then the trees.
    materials.reset();
    submaterialstart.reset();
    submaterialcount.reset();
    nodes.clear();
    // This table and nodetrees hold plain pointers into trees, so both are emptied before the
    // trees they point at are deleted.
    meshtrees.clear();
    nodetrees.clear();
    trees.clear();
}

MAXNode* MAXScene::GetNode(const std::string& a_strName) const
{
    const auto it = nodes.find(a_strName);
    return it != nodes.end() ? it->second.get() : nullptr;
}

MAXNodeTree* MAXScene::GetNodeTree(const std::string& a_strName) const
{
    const auto it = nodetrees.find(a_strName);
    return it != nodetrees.end() ? it->second : nullptr;
}

std::unique_ptr<MAXScene> LoadMAXScene(const char* a_szPath)
{
    const CFilePtr pFile(Cfopen(a_szPath, "rt"));
    return ReadMAXScene(pFile.get());
}
