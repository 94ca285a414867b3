// The reader of text scenes (internal to the engine): one pass over the file that fills a scene,
// section by section, with the lexer's reading operations. Its parts are split by what they read:
// MAXSceneReader.cpp (top level, header, node blocks, registration), MAXMaterialReader.cpp,
// MAXMeshReader.cpp (mesh data), MAXMeshObjectReader.cpp (the three mesh objects, skin links,
// frames, two-sided faces) and MAXLightCameraReader.cpp.
#pragma once

#include "orvel/Scene/MAXLexer.h"
#include "orvel/Scene/MAXScene.h"
#include "orvel/Scene/MAXSceneObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads the scene from an open handle, from its position to its end, and builds the node trees.
// LoadMAXScene is this on the file it opens; a_nBlock is the lexer's block size.
[[nodiscard]] std::unique_ptr<MAXScene> ReadMAXScene(CFILE* a_pFile, size_t a_nBlock = MAXLexer::DEFAULT_BLOCK);

class MAXSceneReader {
public:
    MAXSceneReader(MAXScene& a_rScene, MAXLexer& a_rLexer) : m_rScene(a_rScene), m_rLex(a_rLexer) {}

    void Run();

private:
    enum SectionType {
        SECTION_SCENE = 0,
        SECTION_MATERIAL_LIST = 1,
        SECTION_NODE = 2,
        SECTION_MESH = 3,
        SECTION_PHYSIQUE_MESH = 4,
        SECTION_ANIM_MESH = 5,
        SECTION_LIGHT = 6,
        SECTION_CAMERA = 7,
        SECTION_BLOCK = 8,
        SECTION_OTHER = 9,
    };
    // Light and camera blocks read only their first transform and first sampled animation.
    struct NodeKeys {
        bool bOnce = false;
        bool bTMRead = false;
        bool bAnimRead = false;
    };

    // Hands each token to a_OnToken up to the "}" that closes the block, or the end of the file.
    template <class OnToken>
    void ForEachToken(OnToken a_OnToken)
    {
        for (;;) {
            const std::string_view token = m_rLex.ReadToken();
            if (token.empty() || token == "}")
                return;
            a_OnToken(token);
        }
    }
    // A line of a word, not compared, and a count ("*MATERIAL_COUNT 3"); a_nCount stays when no
    // number follows.
    std::int32_t ReadCountLine(std::int32_t a_nCount);
    // A list of a_nCount entries (each a line of two words and then what a_ReadEntry reads) made
    // into a_rList; a_rnMade becomes the entries made.
    template <class T, class ReadEntry>
    void ParseList(std::int32_t a_nCount, std::uint32_t a_nItems, const char* a_szWhat, MAXArray<T>& a_rList,
                   std::int32_t& a_rnMade, ReadEntry a_ReadEntry);

    static SectionType GetSectionType(std::string_view a_Token);
    void ParseSection(SectionType a_nType);
    void ParseSceneInfo();

    void ParseMaterialList();
    void ParseMultiMaterial(std::vector<MAXMaterial>& a_rList, std::int32_t& a_rnStart, std::int32_t& a_rnCount);
    void ParseMaterial(MAXMaterial& a_rMaterial);
    void ParseMap(std::string& a_rstrFile);

    void ParseNodeObject();
    bool ParseNodeKeyword(std::string_view a_Token, MAXNode& a_rNode, NodeKeys& a_rKeys);
    void ParseNodeTM(ORVMatrix& a_rMatrix);
    void ParseTMAnimation(MAXNode& a_rNode);
    void RegisterNode(std::unique_ptr<MAXNode> a_pNode, std::vector<std::string>* a_pList, bool a_bObject);

    void ParseMeshObject();
    void ParsePhysiqueMesh();
    void ParseAnimMesh();
    bool ParseMeshKeyword(std::string_view a_Token, MAXMesh& a_rMesh, NodeKeys& a_rKeys);
    void ParseMaterialRef(MAXMesh& a_rMesh);
    void ParsePhysique(MAXPhysiqueMesh& a_rMesh, std::int32_t& a_rnLinkVertices);
    void ParseMeshAnimation(MAXAnimMesh& a_rMesh);
    // A reference outside the tables (or with no tables) is the default material, 0.
    std::int32_t ValidMaterialRef(std::int32_t a_nRef) const;
    // At the end of an object's block: its reference made valid, then FinishFrame with it.
    void FinishMesh(MAXMesh& a_rMesh);
    // The sub-material clamp and the two-sided copies; a_rOwner is named in errors.
    void FinishFrame(MAXMesh& a_rMesh, std::int32_t a_nMaterialRef, const MAXNode& a_rOwner);
    void ClampSubMaterials(MAXMesh& a_rMesh, std::int32_t a_nMaterialRef) const;
    void DuplicateTwoSidedFaces(std::int32_t a_nMaterialRef, MAXMesh& a_rMesh, const MAXNode& a_rOwner);

    // a_rOwner: the object whose block holds the mesh (the mesh itself, or an animated mesh for
    // its frames), named in errors.
    void ParseMeshData(MAXMesh& a_rMesh, const MAXNode& a_rOwner);
    void ParseFaceList(MAXMesh& a_rMesh, std::int32_t& a_rnMade);
    void ParseFaceMapList(MAXMesh& a_rMesh, std::int32_t& a_rnTexMade, std::int32_t& a_rnFacesMade);
    void ParseNormals(MAXMesh& a_rMesh, std::int32_t& a_rnMade);
    void CheckIndices(const MAXNode& a_rOwner, const MAXArray<MAXFace>& a_rFaces, std::int32_t a_nFaces,
                      std::int32_t a_nVertices, const char* a_szWhat) const;

    void ParseLightObject();
    void ParseCameraObject();
    void ParseLightSettings(MAXLightSettings& a_rSettings);
    void ParseCameraSettings(MAXCameraSettings& a_rSettings);
    template <class Settings, class ParseOne>
    void ParseKeys(std::int32_t& a_rnCount, MAXArray<Settings>& a_rKeys, ParseOne a_ParseOne);

    void BuildNodeTrees();
    void CollectMeshTrees();
    void CheckMaterialRefs();

    // A count of entries that each take at least a_nMinBytes of the file: a negative one, or one
    // whose entries cannot fit in what is left of the file, throws.
    std::int32_t CheckCount(std::int64_t a_nCount, std::uint32_t a_nMinBytes, const char* a_szWhat) const;
    [[noreturn]] void Fail(const char* a_szFormat, ...) const __attribute__((format(printf, 2, 3)));

    MAXScene& m_rScene;
    MAXLexer& m_rLex;
    bool m_bRecheckMaterials = false;  // a material list replaced the tables after a mesh was read
};
