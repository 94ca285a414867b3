// The material list: one flat table of records, and per material reference its first record and
// its declared sub-material count.
#include "orvel/Scene/MAXSceneReader.h"

#include "orvel/Scene/MAXSceneWarning.h"

#include <algorithm>

void MAXSceneReader::ParseMaterialList()
{
    std::vector<MAXMaterial> list(1);
    list[0].selfillum = 1.0f;

    m_rLex.SkipRestOfLine();
    std::int32_t nCount = ReadCountLine(0);
    // A material is at least a header line and two quoted strings.
    nCount = CheckCount(nCount, 5, "*MATERIAL_LIST materials");

    MAXArray<std::int32_t> pStart(new std::int32_t[nCount + 1]());
    MAXArray<std::int32_t> pCount(new std::int32_t[nCount + 1]());
    for (std::int32_t i = 1; i <= nCount; ++i) {
        m_rLex.SkipRestOfLine();
        const std::string strName = m_rLex.ReadQuotedString();
        m_rLex.SkipRestOfLine();
        const std::string strClass = m_rLex.ReadQuotedString();
        if (strClass == "Multi/Sub-Object") {
            ParseMultiMaterial(list, pStart[i], pCount[i]);
            continue;
        }
        pStart[i] = static_cast<std::int32_t>(list.size());
        list.emplace_back();
        if (strClass == "Standard") {
            ParseMaterial(list.back());
        } else {
            // The record stays, blank, so that the materials after it keep their indices.
            ShowSceneWarning(UnsupportedMaterialText() + strName);
            m_rLex.SkipBlock();
        }
    }
    m_rLex.SkipRestOfLine();

    m_rScene.materialcount = static_cast<std::int32_t>(list.size());
    m_rScene.materials.reset(new MAXMaterial[list.size()]);
    std::move(list.begin(), list.end(), m_rScene.materials.get());
    m_rScene.materialrefcount = nCount + 1;
    m_rScene.submaterialstart = std::move(pStart);
    m_rScene.submaterialcount = std::move(pCount);
    // Meshes read before this list were checked against the tables it replaces.
    if (!m_rScene.meshnames.empty() || !m_rScene.physiquemeshnames.empty() || !m_rScene.animmeshnames.empty())
        m_bRecheckMaterials = true;
}

void MAXSceneReader::ParseMultiMaterial(std::vector<MAXMaterial>& a_rList, std::int32_t& a_rnStart,
                                        std::int32_t& a_rnCount)
{
    // The multi-material's own colours are never read.
    for (int i = 0; i < 8; ++i)
        m_rLex.SkipRestOfLine();
    std::int32_t nSubCount = ReadCountLine(0);
    // A sub-material is at least a word and its index, and two quoted strings.
    nSubCount = CheckCount(nSubCount, 7, "*NUMSUBMTLS sub-materials");

    a_rnStart = static_cast<std::int32_t>(a_rList.size());
    a_rnCount = nSubCount;
    // Every material reference owns at least one record, which the mesh builders read.
    if (nSubCount == 0)
        a_rList.emplace_back();
    for (std::int32_t j = 0; j < nSubCount;) {
        m_rLex.ReadToken();
        std::int32_t nIndex = j;
        m_rLex.ReadInt(nIndex);
        // Skipped indices get blank records, but never more than the declared count.
        for (; j < std::min(nIndex, nSubCount); ++j)
            a_rList.emplace_back();
        m_rLex.SkipRestOfLine();
        const std::string strName = m_rLex.ReadQuotedString();
        m_rLex.SkipRestOfLine();
        const std::string strClass = m_rLex.ReadQuotedString();
        a_rList.emplace_back();
        if (strClass == "Standard") {
            ParseMaterial(a_rList.back());
        } else {
            ShowSceneWarning(UnsupportedMaterialText() + strName);
            m_rLex.SkipBlock();
        }
        ++j;
    }
    m_rLex.SkipBlock();
}

void MAXSceneReader::ParseMaterial(MAXMaterial& a_rMaterial)
{
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*MATERIAL_AMBIENT")
            m_rLex.ReadFloats(a_rMaterial.ambient, 3);
        else if (a_Token == "*MATERIAL_DIFFUSE")
            m_rLex.ReadFloats(a_rMaterial.diffuse, 3);
        else if (a_Token == "*MATERIAL_SPECULAR")
            m_rLex.ReadFloats(a_rMaterial.specular, 3);
        else if (a_Token == "*MATERIAL_SHINE")
            m_rLex.ReadFloat(a_rMaterial.shine);
        else if (a_Token == "*MATERIAL_SHINESTRENGTH")
            m_rLex.ReadFloat(a_rMaterial.shinestrength);
        else if (a_Token == "*MATERIAL_TRANSPARENCY")
            m_rLex.ReadFloat(a_rMaterial.transparency);
        else if (a_Token == "*MATERIAL_SELFILLUM")
            m_rLex.ReadFloat(a_rMaterial.selfillum);
        else if (a_Token == "*MATERIAL_TWOSIDED")
            a_rMaterial.twosided = 1;
        else if (a_Token == "*MAP_DIFFUSE")
            ParseMap(a_rMaterial.mapdiffuse);
        else if (a_Token == "*MAP_OPACITY")
            ParseMap(a_rMaterial.mapopacity);
        else if (a_Token == "{")
            m_rLex.SkipBlock();
    });
}

void MAXSceneReader::ParseMap(std::string& a_rstrFile)
{
    m_rLex.SkipRestOfLine();
    m_rLex.SkipRestOfLine();
    if (m_rLex.ReadQuotedString() == "Bitmap") {
        m_rLex.SkipRestOfLine();
        m_rLex.SkipRestOfLine();
        a_rstrFile = m_rLex.ReadQuotedString();
    }
    // To the first "}", without regard to nesting.
    ForEachToken([](std::string_view) {});
}
