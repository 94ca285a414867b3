// The top level of the scene reader: sections, the scene header, node blocks with their transforms
// and sampled animation, and the registration of records.
#include "orvel/Scene/MAXSceneReader.h"

#include "orvel/Scene/MAXSceneWarning.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cstdarg>

// Turns the text file into a MAXScene in one forward pass. Each top-level token is classified and
// handed to the matching section reader; a node block fills a new record, which is registered
// under its name once the block has been read. Counts that size an array are first checked against
// the bytes left in the file, and a failed check throws, which also frees the half-built scene.
// The hierarchy is built after the last section, because it needs the complete set of names.
std::unique_ptr<MAXScene> ReadMAXScene(CFILE* a_pFile, size_t a_nBlock)
{
    auto pScene = std::make_unique<MAXScene>();
    MAXLexer lexer(a_pFile, a_nBlock);
    MAXSceneReader(*pScene, lexer).Run();
    return pScene;
}

void MAXSceneReader::Run()
{
    // Each section reader consumes its whole section; the empty token is the end of the file.
    for (;;) {
        const std::string_view token = m_rLex.ReadToken();
        if (token.empty())
            break;
        ParseSection(GetSectionType(token));
    }
    if (m_bRecheckMaterials)
        CheckMaterialRefs();
    // CollectMeshTrees looks names up in nodetrees, which BuildNodeTrees fills, so the order is
    // fixed. Neither can run during the reading: a parent may follow its child in the file, and a
    // later duplicate may replace a record.
    BuildNodeTrees();
    CollectMeshTrees();
}

MAXSceneReader::SectionType MAXSceneReader::GetSectionType(std::string_view a_Token)
{
    if (a_Token == "*SCENE")
        return SECTION_SCENE;
    if (a_Token == "*MATERIAL_LIST")
        return SECTION_MATERIAL_LIST;
    if (a_Token == "*GEOMOBJECT" || a_Token == "*HELPEROBJECT")
        return SECTION_NODE;
    if (a_Token == "*MESH")
        return SECTION_MESH;
    if (a_Token == "*PHYSIQUEMESH")
        return SECTION_PHYSIQUE_MESH;
    if (a_Token == "*ANIMMESH")
        return SECTION_ANIM_MESH;
    if (a_Token == "*LIGHTOBJECT")
        return SECTION_LIGHT;
    if (a_Token == "*CAMERAOBJECT")
        return SECTION_CAMERA;
    // An unknown keyword and its values pass one by one as SECTION_OTHER. When its brace arrives
    // the block is skipped whole, so a *MESH nested inside it is not taken for a section.
    if (a_Token == "{")
        return SECTION_BLOCK;
    return SECTION_OTHER;
}

void MAXSceneReader::ParseSection(SectionType a_nType)
{
    switch (a_nType) {
    case SECTION_SCENE:
        ParseSceneInfo();
        break;
    case SECTION_MATERIAL_LIST:
        ParseMaterialList();
        break;
    case SECTION_NODE:
        ParseNodeObject();
        break;
    case SECTION_MESH:
        ParseMeshObject();
        break;
    case SECTION_PHYSIQUE_MESH:
        ParsePhysiqueMesh();
        break;
    case SECTION_ANIM_MESH:
        ParseAnimMesh();
        break;
    case SECTION_LIGHT:
        ParseLightObject();
        break;
    case SECTION_CAMERA:
        ParseCameraObject();
        break;
    case SECTION_BLOCK:
        m_rLex.SkipBlock();
        break;
    case SECTION_OTHER:
        break;
    }
}

void MAXSceneReader::ParseSceneInfo()
{
    // Drops an opening brace that stands on the keyword's line. Left in place, it would reach the
    // "{" branch below and the whole section would be skipped.
    m_rLex.SkipRestOfLine();
    ForEachToken([this](std::string_view a_Token) {
        if (a_Token == "*SCENE_FIRSTFRAME")
            m_rLex.ReadInt(m_rScene.firstframe);
        else if (a_Token == "*SCENE_LASTFRAME")
            m_rLex.ReadInt(m_rScene.lastframe);
        else if (a_Token == "*SCENE_FRAMESPEED")
            m_rLex.ReadInt(m_rScene.framespeed);
        else if (a_Token == "*SCENE_FRAMEPERSAMPLE")
            m_rLex.ReadInt(m_rScene.framepersample);
        else if (a_Token == "*SCENE_BACKGROUND_STATIC")
            m_rLex.ReadFloats(m_rScene.background, 3);
        else if (a_Token == "*SCENE_AMBIENT_STATIC")
            m_rLex.ReadFloats(m_rScene.ambient, 3);
        else if (a_Token == "{")
            m_rLex.SkipBlock();
    });
}

void MAXSceneReader::ParseNodeObject()
{
    auto pNode = std::make_unique<MAXNode>();
    NodeKeys keys;
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) { ParseNodeKeyword(a_Token, *pNode, keys); });
    // Registration waits for the end of the block because the name that serves as the key is read
    // inside it. A plain node belongs to no kind, hence no name list.
    RegisterNode(std::move(pNode), nullptr, false);
}

// Returns false for a token it does not take, leaving it to the caller. With bOnce set, the first
// *NODE_TM and the first *TM_ANIMATION win and a repeat returns false; without it, a later block
// overwrites the earlier one.
bool MAXSceneReader::ParseNodeKeyword(std::string_view a_Token, MAXNode& a_rNode, NodeKeys& a_rKeys)
{
    if (a_Token == "*NODE_NAME") {
        a_rNode.name = m_rLex.ReadQuotedString();
    } else if (a_Token == "*NODE_PARENT") {
        a_rNode.parentname = m_rLex.ReadQuotedString();
    } else if (a_Token == "*NODE_TM" && !(a_rKeys.bOnce && a_rKeys.bTMRead)) {
        a_rKeys.bTMRead = true;
        ParseNodeTM(a_rNode.tm);
    } else if (a_Token == "*TM_ANIMATION" && !(a_rKeys.bOnce && a_rKeys.bAnimRead)) {
        a_rKeys.bAnimRead = true;
        ParseTMAnimation(a_rNode);
    } else if (a_Token == "{") {
        m_rLex.SkipBlock();
    } else {
        return false;
    }
    return true;
}

namespace {

// Four lines of a word and three numbers: row k of the file is column k of the matrix.
void ReadMatrixRows(MAXLexer& a_rLex, ORVMatrix& a_rMatrix)
{
    for (int k = 0; k < 4; ++k) {
        a_rLex.ReadToken();
        a_rLex.ReadFloats(&a_rMatrix.m[4 * k], 3);
        a_rLex.SkipRestOfLine();
    }
    // The file gives three numbers per row, so row 3 fills m[12] to m[14] only. The fourth number
    // of each column is set here, making the matrix's bottom row 0, 0, 0, 1.
    a_rMatrix.m[3] = a_rMatrix.m[7] = a_rMatrix.m[11] = 0.0f;
    a_rMatrix.m[15] = 1.0f;
}

}  // namespace

void MAXSceneReader::ParseNodeTM(ORVMatrix& a_rMatrix)
{
    // The rows are found by position, not by keyword: the first skip ends the *NODE_TM line itself
    // and four more lines are passed before the matrix.
    for (int i = 0; i < 5; ++i)
        m_rLex.SkipRestOfLine();
    ReadMatrixRows(m_rLex, a_rMatrix);
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseTMAnimation(MAXNode& a_rNode)
{
    m_rLex.SkipRestOfLine();
    m_rLex.SkipRestOfLine();
    // The count is passed by value, so the node's own field changes only after the check below has
    // accepted the number.
    std::int32_t nCount = ReadCountLine(a_rNode.tmsamplecount);
    // A sample is a header line and four rows of a word and three numbers.
    nCount = CheckCount(nCount, 32, "*TM_ANIMATION samples");
    a_rNode.tmsamplecount = nCount;
    a_rNode.tmsamples.reset(nCount > 0 ? new ORVMatrix[nCount] : nullptr);
    for (std::int32_t i = 0; i < nCount; ++i) {
        ORVMatrix& rSample = a_rNode.tmsamples[i];
        // Array new leaves the matrices unset, so each one gets defined values before its rows are
        // read.
        rSample.SetIdentity();
        m_rLex.SkipRestOfLine();
        ReadMatrixRows(m_rLex, rSample);
    }
    m_rLex.SkipBlock();
}

void MAXSceneReader::RegisterNode(std::unique_ptr<MAXNode> a_pNode, std::vector<std::string>* a_pList, bool a_bObject)
{
    // A copy, because the name is still needed after the record has been moved into the map.
    const std::string strName = a_pNode->name;
    const auto it = m_rScene.nodes.find(strName);
    if (it != m_rScene.nodes.end()) {
        ShowSceneWarning((a_bObject ? "Duplicated Node Name found : " : "Duplicated Node Name : \n\n") + strName);
        // The displaced record's name leaves its kind's list, so that no list names a record of
        // another kind.
        for (std::vector<std::string>* pList : {&m_rScene.meshnames, &m_rScene.physiquemeshnames,
                                                &m_rScene.animmeshnames, &m_rScene.lightnames, &m_rScene.cameranames})
            pList->erase(std::remove(pList->begin(), pList->end(), strName), pList->end());
        // The later record wins and the earlier one is deleted here. If a mesh "Box" is followed
        // by a light "Box", the name has left meshnames above and is appended to lightnames below.
        it->second = std::move(a_pNode);
    } else {
        m_rScene.nodes.emplace(strName, std::move(a_pNode));
    }
    if (a_pList != nullptr)
        a_pList->push_back(strName);
}

std::int32_t MAXSceneReader::ReadCountLine(std::int32_t a_nCount)
{
    m_rLex.ReadToken();
    m_rLex.ReadInt(a_nCount);
    m_rLex.SkipRestOfLine();
    return a_nCount;
}

std::int32_t MAXSceneReader::CheckCount(std::int64_t a_nCount, std::uint32_t a_nMinBytes, const char* a_szWhat) const
{
    const std::uint64_t nLeft = m_rLex.BytesLeft();
    // The sign is tested before the cast to unsigned, and the product of a 31-bit and a 32-bit
    // number cannot overflow 64 bits. With 32 bytes per entry and 320 bytes left, a count of 10
    // passes and 11 fails; 0 always passes.
    if (a_nCount < 0 || a_nCount > INT32_MAX || static_cast<std::uint64_t>(a_nCount) * a_nMinBytes > nLeft)
        Fail("%s: a count of %lld does not fit in the %llu bytes left", a_szWhat, static_cast<long long>(a_nCount),
             static_cast<unsigned long long>(nLeft));
    return static_cast<std::int32_t>(a_nCount);
}

// Does not return, so callers go on without a check of their own, as CheckCount does with its
// final cast. The file's path is pushed before the formatted detail.
void MAXSceneReader::Fail(const char* a_szFormat, ...) const
{
    SystemError error;
    error.PushMessagef("Scene File Error : %s", m_rLex.Path());
    va_list args;
    va_start(args, a_szFormat);
    error.PushMessagev(a_szFormat, args);
    va_end(args);
    throw error;
}
