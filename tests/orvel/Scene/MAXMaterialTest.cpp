// The material list: the flat table, the sub-material tables, maps and unsupported classes.
#include "tests/orvel/Scene/SceneTestSupport.h"

namespace {

using datagen::SceneMaterial;

// Derives every colour and factor from one seed with different offsets, so that mixed-up fields
// show. With seed 0.05, diffuse runs from 0.15 to 0.17 and shine is 0.35.
SceneMaterial Standard(const std::string& a_strName, float a_fSeed)
{
    SceneMaterial material;
    material.strName = a_strName;
    material.Ambient = {a_fSeed, a_fSeed + 0.01f, a_fSeed + 0.02f};
    material.Diffuse = {a_fSeed + 0.1f, a_fSeed + 0.11f, a_fSeed + 0.12f};
    material.Specular = {a_fSeed + 0.2f, a_fSeed + 0.21f, a_fSeed + 0.22f};
    material.fShine = a_fSeed + 0.3f;
    material.fShineStrength = a_fSeed + 0.4f;
    material.fTransparency = a_fSeed + 0.5f;
    material.fSelfIllum = a_fSeed + 0.6f;
    return material;
}

// Takes the material by value and returns the changed copy. The index is the one stated in the
// file and need not match the position in the list.
SceneMaterial Sub(SceneMaterial a_Material, std::int32_t a_nIndex)
{
    a_Material.nSubIndex = a_nIndex;
    return a_Material;
}

// The declared count is passed apart from the list, so a test can make the two disagree, such as a
// count of 3 with two sub-materials.
SceneMaterial Multi(const std::string& a_strName, std::int32_t a_nCount, std::vector<SceneMaterial> a_Subs)
{
    SceneMaterial material;
    material.strName = a_strName;
    material.strClass = "Multi/Sub-Object";
    material.Ambient = {9, 9, 9};  // never read
    material.nSubCount = a_nCount;
    material.SubMaterials = std::move(a_Subs);
    return material;
}

// Copies the first entries for comparison with a vector. The raw pointers check nothing, so
// a_nCount must not exceed the array's length.
std::vector<std::int32_t> Ints(const MAXArray<std::int32_t>& a_rArray, std::int32_t a_nCount)
{
    return std::vector<std::int32_t>(a_rArray.get(), a_rArray.get() + a_nCount);
}

using MaterialList = SceneTest;

// Fixed start of the warning text; the name of the material follows directly after it.
constexpr const char* UNSUPPORTED = "지원하지 않는 Type의 Material이 발견되었습니다. : \n\n";

}  // namespace

TEST_F(MaterialList, OneStandardMaterial)
{
    SceneMaterial material = Standard("Stone", 0.05f);
    material.bTwoSided = true;
    material.DiffuseMap = datagen::SceneMap{"Bitmap", "Txrs\\stone.bmp"};
    material.OpacityMap = datagen::SceneMap{"Checker", ""};
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{material};
    const auto pScene = LoadScene(file);

    // One material in the file gives two entries, since entry 0 holds the defaults and the file's
    // own materials start at 1. materialcount counts flat records and materialrefcount counts
    // table entries; they agree here because there are no sub-materials.
    ASSERT_EQ(pScene->materialcount, 2);
    ASSERT_EQ(pScene->materialrefcount, 2);
    // The start table gives the first flat record of an entry. A sub-material count of 0 marks a
    // plain material, which still owns one record.
    EXPECT_EQ(Ints(pScene->submaterialstart, 2), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(Ints(pScene->submaterialcount, 2), (std::vector<std::int32_t>{0, 0}));

    const MAXMaterial& defaults = pScene->materials[0];
    // The default record has a self-illumination of 1, which sets it apart from the blank records
    // used as padding, where it is 0.
    EXPECT_EQ(defaults.selfillum, 1.0f);
    EXPECT_EQ(defaults.diffuse[1], 0.0f);
    EXPECT_EQ(defaults.twosided, 0);
    EXPECT_TRUE(defaults.mapdiffuse.empty());

    const MAXMaterial& stone = pScene->materials[1];
    const auto three = [](const float* a_p) { return std::vector<float>(a_p, a_p + 3); };
    EXPECT_EQ(three(stone.ambient), three(material.Ambient.data()));
    EXPECT_EQ(three(stone.diffuse), three(material.Diffuse.data()));
    EXPECT_EQ(three(stone.specular), three(material.Specular.data()));
    // Checks the test data itself: if neighbouring components were equal, a mix-up between them
    // would pass unseen.
    EXPECT_NE(stone.ambient[1], stone.ambient[2]);
    const std::vector<float> factors = {stone.shine, stone.shinestrength, stone.transparency, stone.selfillum};
    EXPECT_EQ(factors, (std::vector<float>{material.fShine, material.fShineStrength, material.fTransparency,
                                           material.fSelfIllum}));
    EXPECT_EQ(stone.twosided, 1);
    EXPECT_EQ(stone.mapdiffuse, "Txrs\\stone.bmp");
    EXPECT_TRUE(stone.mapopacity.empty());  // not a bitmap
    EXPECT_EQ(stone.auxcount, 0u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MaterialList, MultiMaterialsAndTheirRecords)
{
    struct Case {
        std::int32_t nCount;
        std::vector<std::int32_t> Indices;
        std::vector<std::string> Records;  // names of the multi-material's records ("" blank)
    };
    // Blank records are added until the stated index or the declared count is reached, whichever
    // is lower, and then the sub-material is appended. For count 3 with indices 1 and 4: one
    // blank, s1, one blank to reach 3 records, then s4 as the fourth. A sub-material's index is
    // therefore not always its offset from the start.
    const Case cases[] = {
        {2, {0, 2}, {"s0", "", "s2"}},                                     // a skipped index gets a blank record
        {2, {0, 1}, {"s0", "s1"}},     {3, {1, 4}, {"", "s1", "", "s4"}},  // padding stops at the declared count
        {1, {5}, {"", "s5"}},          {2, {1, 0}, {"", "s1"}},            // the count ends the list: s0 is never read
    };
    for (const Case& c : cases) {
        std::vector<SceneMaterial> subs;
        for (std::int32_t nIndex : c.Indices) {
            SceneMaterial sub = Sub(Standard("s" + std::to_string(nIndex), 0.1f * static_cast<float>(nIndex)), nIndex);
            // The map's file name carries the index, which is how the checks below recognise the
            // record.
            sub.DiffuseMap = datagen::SceneMap{"Bitmap", "s" + std::to_string(nIndex) + ".bmp"};
            subs.push_back(sub);
        }
        datagen::SceneFile file;
        // A plain material on either side shows whether the multi-material's records push its
        // neighbours to the right places.
        file.Materials =
            std::vector<SceneMaterial>{Standard("first", 0.0f), Multi("multi", c.nCount, subs), Standard("last", 0.9f)};
        file.Materials->back().DiffuseMap = datagen::SceneMap{"Bitmap", "last.bmp"};
        const auto pScene = LoadScene(file);

        const std::int32_t nRecords = static_cast<std::int32_t>(c.Records.size());
        // The three other records are the defaults, "first" and "last".
        ASSERT_EQ(pScene->materialcount, 3 + nRecords) << c.nCount;
        EXPECT_EQ(Ints(pScene->submaterialstart, 4), (std::vector<std::int32_t>{0, 1, 2, 2 + nRecords}));
        // The table stores the declared count and not the number of records. With count 1 and
        // index 5 it holds 1 although two records exist, so the next entry must be found through
        // the start table.
        EXPECT_EQ(Ints(pScene->submaterialcount, 4), (std::vector<std::int32_t>{0, 0, c.nCount, 0}));
        for (std::int32_t i = 0; i < nRecords; ++i) {
            // The multi-material's records start at 2, after the defaults and "first".
            const MAXMaterial& record = pScene->materials[2 + i];
            const std::string strFile = c.Records[i].empty() ? "" : c.Records[i] + ".bmp";
            EXPECT_EQ(record.mapdiffuse, strFile) << c.nCount << " record " << i;
            if (c.Records[i].empty()) {
                EXPECT_EQ(record.selfillum, 0.0f);  // blank: every field 0
            }
        }
        EXPECT_EQ(pScene->materials[2 + nRecords].mapdiffuse, "last.bmp");
    }
}

TEST_F(MaterialList, UnsupportedClassesWarnAndKeepTheirPlace)
{
    SceneMaterial odd = Standard("Raytrace01", 0.2f);
    odd.strClass = "Raytrace";
    SceneMaterial oddSub = Sub(Standard("Shellac", 0.3f), 1);
    oddSub.strClass = "Shellac";
    SceneMaterial last = Standard("After", 0.4f);
    last.DiffuseMap = datagen::SceneMap{"Bitmap", "after.bmp"};
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{odd, Multi("multi", 2, {Sub(Standard("s0", 0), 0), oddSub}), last};
    const auto pScene = LoadScene(file);

    // The warnings come in file order, and an unsupported sub-material gets its own box just like
    // a top-level one.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string(UNSUPPORTED) + "Raytrace01",
                                                 std::string(UNSUPPORTED) + "Shellac"}));
    ASSERT_EQ(pScene->materialcount, 5);
    // An unsupported material keeps its table entry and one flat record. Dropping it would move
    // the later materials down and make references by number point at the wrong ones; "After"
    // therefore stays entry 3, with its record at 4.
    EXPECT_EQ(Ints(pScene->submaterialstart, 4), (std::vector<std::int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(Ints(pScene->submaterialcount, 4), (std::vector<std::int32_t>{0, 0, 2, 0}));
    // The file gives 0.2 here, so a 0 shows that the values of an unsupported class are not taken
    // over.
    EXPECT_EQ(pScene->materials[1].ambient[0], 0.0f);  // the unsupported material's record is blank
    EXPECT_EQ(pScene->materials[3].ambient[0], 0.0f);
    EXPECT_EQ(pScene->materials[4].mapdiffuse, "after.bmp");
}

TEST_F(MaterialList, KoreanNamesPassThrough)
{
    // Two bytes form one character, so these four are the two characters expected in the box. The
    // class is unsupported on purpose, because the warning is what brings the name to the window
    // layer.
    const std::string strName = "\xB5\xB9\xB9\xE6";  // code page 949 bytes
    SceneMaterial odd = Standard(strName, 0.2f);
    odd.strClass = "Raytrace";
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{odd};
    LoadScene(file);
    // The box shows the name converted at the window layer's boundary.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string(UNSUPPORTED) + "돌방"}));
}
