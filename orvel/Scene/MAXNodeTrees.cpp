// The node hierarchy of a read scene: child lists, one pre-order tree per root, and the trees that
// hold meshes.
#include "orvel/Scene/MAXSceneReader.h"

#include <unordered_set>

void MAXSceneReader::BuildNodeTrees()
{
    // In map order, so every node's children, and the bones of every tree, are in name order.
    for (auto& [strName, pNode] : m_rScene.nodes) {
        if (pNode->parentname.empty())
            continue;
        const auto it = m_rScene.nodes.find(pNode->parentname);
        if (it != m_rScene.nodes.end())
            it->second->childnames.push_back(strName);
    }
    for (auto& [strName, pRoot] : m_rScene.nodes) {
        if (!pRoot->parentname.empty())
            continue;
        auto pTree = std::make_unique<MAXNodeTree>();
        // Pre-order with a stack of our own: a deep chain of nodes must not exhaust the call stack.
        // A node has one parent, so no node is reached twice, and cycles never reach a root.
        std::vector<const MAXNode*> stack{pRoot.get()};
        while (!stack.empty()) {
            const MAXNode* pNode = stack.back();
            stack.pop_back();
            pTree->indices[pNode->name] = static_cast<std::int32_t>(pTree->names.size());
            pTree->names.push_back(pNode->name);
            m_rScene.nodetrees[pNode->name] = pTree.get();
            for (auto it = pNode->childnames.rbegin(); it != pNode->childnames.rend(); ++it)
                stack.push_back(m_rScene.nodes.at(*it).get());
        }
        m_rScene.trees.push_back(std::move(pTree));
    }
}

void MAXSceneReader::CollectMeshTrees()
{
    std::unordered_set<const MAXNodeTree*> seen;
    for (const std::string& strName : m_rScene.meshnames) {
        MAXNodeTree* pTree = m_rScene.GetNodeTree(strName);
        if (pTree != nullptr && seen.insert(pTree).second)
            m_rScene.meshtrees.push_back(pTree);
    }
}
