// Light and camera objects: settings, types and counted animation keys.
#include "tests/orvel/Scene/SceneTestSupport.h"

namespace {

using datagen::SceneObject;
using datagen::SceneObjectKind;

// Builds a light whose numbers all differ, so a value stored in the wrong field shows. They are
// all exact in binary, which lets the tests compare them with ==. The type is left to the caller.
SceneObject LightObject(const std::string& a_strName)
{
    SceneObject object;
    object.nKind = SceneObjectKind::Light;
    object.strName = a_strName;
    object.TM = datagen::IdentityRows();
    object.Light.Color = {0.5f, 0.25f, 0.125f};
    object.Light.fIntensity = 1.5f;
    object.Light.fAspect = -1.0f;
    object.Light.fHotspot = 43.0f;
    object.Light.fFalloff = 45.0f;
    object.Light.fMapRange = 4.0f;
    object.Light.fMapSize = 512.0f;
    object.Light.AttnStart = 10.0f;
    object.Light.AttnEnd = 200.0f;
    return object;
}

using LightsAndCameras = SceneTest;

}  // namespace

TEST_F(LightsAndCameras, LightSettingsAndKinds)
{
    struct Case {
        std::string strType;
        bool bShadows;
        bool bCircle;
        std::int32_t nType, nShadows, nShape;
    };
    // The circle shape is stored as 0 and the other shape as 1, the reverse of the bCircle flag.
    // "Free" expects 0 because that is the starting value, which is also the number for
    // Directional; UnknownTypeKeepsTheEarlierOne tells the two apart.
    const Case cases[] = {
        {"Omni", false, true, 1, 0, 0},
        {"Directional", true, false, 0, 1, 1},
        {"Target", true, true, 2, 1, 0},
        {"Free", false, false, 0, 0, 1},  // an unknown type keeps the value it had
    };
    for (const Case& c : cases) {
        SceneObject light = LightObject("Sun");
        light.strLightType = c.strType;
        light.bShadows = c.bShadows;
        light.bCircleSpot = c.bCircle;
        // A new file and scene for each case means that "Free" meets a fresh light and not the 2
        // left by "Target".
        datagen::SceneFile file;
        file.Objects = {light};
        const auto pScene = LoadScene(file);
        ASSERT_EQ(pScene->lightnames, (std::vector<std::string>{"Sun"}));
        const auto& rLight = Node<MAXLight>(*pScene, "Sun");
        EXPECT_EQ(rLight.lighttype, c.nType) << c.strType;
        EXPECT_EQ(rLight.shadows, c.nShadows) << c.strType;
        EXPECT_EQ(rLight.spotshape, c.nShape) << c.strType;
        const MAXLightSettings& s = rLight.settings;
        EXPECT_EQ(std::vector<float>(s.color, s.color + 3), (std::vector<float>{0.5f, 0.25f, 0.125f}));
        const std::vector<float> values = {s.intensity, s.aspect,  s.hotspot,   s.falloff,
                                           s.maprange,  s.mapsize, s.attnstart, s.attnend};
        EXPECT_EQ(values, (std::vector<float>{1.5f, -1.0f, 43.0f, 45.0f, 4.0f, 512.0f, 10.0f, 200.0f}));
        // Without light keys the count is 0 and the key pointer stays null, so code that walks the
        // keys must go by the count.
        EXPECT_EQ(rLight.keycount, 0);
        EXPECT_EQ(rLight.keys, nullptr);
    }
}

TEST_F(LightsAndCameras, UnknownTypeKeepsTheEarlierOne)
{
    // The text is written by hand because a SceneObject holds a single light type. "Spot" is not
    // recognised, so the 2 set by "Target" must survive.
    const auto pScene = LoadText("*LIGHTOBJECT {\n*NODE_NAME \"L\"\n*LIGHT_TYPE Target\n*LIGHT_TYPE Spot\n}\n");
    EXPECT_EQ(Node<MAXLight>(*pScene, "L").lighttype, 2);
}

TEST_F(LightsAndCameras, AttenuationDefaultsToMinusOne)
{
    SceneObject light = LightObject("Lamp");
    light.Light.AttnStart.reset();
    light.Light.AttnEnd.reset();
    // The keys are copied after both attenuation values were reset, so they start without them
    // too; copied earlier, they would carry 10 and 200. Key 1 then gets an end but no start, which
    // shows that the default applies to each value separately.
    light.LightKeys = {light.Light, light.Light};
    light.LightKeys[1].AttnEnd = 50.0f;
    light.LightKeys[1].fIntensity = 0.5f;
    datagen::SceneFile file;
    file.Objects = {light};
    const auto pScene = LoadScene(file);
    const auto& rLight = Node<MAXLight>(*pScene, "Lamp");
    EXPECT_EQ(rLight.settings.attnstart, -1.0f);
    EXPECT_EQ(rLight.settings.attnend, -1.0f);
    // This has to be an ASSERT, since the lines below index the keys and would read past the array
    // if fewer had been loaded.
    ASSERT_EQ(rLight.keycount, 2);
    EXPECT_EQ(rLight.keys[0].attnstart, -1.0f);
    EXPECT_EQ(rLight.keys[0].intensity, 1.5f);
    EXPECT_EQ(rLight.keys[1].attnstart, -1.0f);
    EXPECT_EQ(rLight.keys[1].attnend, 50.0f);
    EXPECT_EQ(rLight.keys[1].intensity, 0.5f);
}

TEST_F(LightsAndCameras, OnlyTheFirstTransformAndAnimationOfALight)
{
    // The block is left open after its third row, so that each use can add its own *TM_ROW3 and
    // closing brace. That last row is what tells the repeated blocks apart.
    const std::string strTM =
        "*NODE_TM {\n*NODE_NAME \"L\"\n*A\n*B\n*C\n*TM_ROW0 1 0 0\n*TM_ROW1 0 1 0\n*TM_ROW2 0 0 1\n";
    const std::string strAnim =
        "*TM_ANIMATION {\n*NODE_NAME \"L\"\n*TM_SAMPLECOUNT 1\n*TM_SAMPLE 0\n"
        "*TM_ROW0 1 0 0\n*TM_ROW1 0 1 0\n*TM_ROW2 0 0 1\n";
    const auto pScene = LoadText("*LIGHTOBJECT {\n*NODE_NAME \"L\"\n" + strTM + "*TM_ROW3 1 2 3\n}\n" + strTM +
                                 "*TM_ROW3 4 5 6\n}\n" + strAnim + "*TM_ROW3 7 8 9\n}\n" + strAnim +
                                 "*TM_ROW3 10 11 12\n}\n*LIGHT_TYPE Omni\n}\n" + "*CAMERAOBJECT {\n*NODE_NAME \"C\"\n" +
                                 strTM + "*TM_ROW3 1 2 3\n}\n" + strTM + "*TM_ROW3 4 5 6\n}\n}\n");
    const auto& rLight = Node<MAXLight>(*pScene, "L");
    // The fourth row holds the translation, starting at m[12]. The first block gives x = 1; a
    // second block that overwrote it would give 4.
    EXPECT_EQ(rLight.tm.m[12], 1.0f);
    ASSERT_EQ(rLight.tmsamplecount, 1);
    // Likewise 7 comes from the first animation block, where the second would give 10.
    EXPECT_EQ(rLight.tmsamples[0].m[12], 7.0f);
    EXPECT_EQ(rLight.lighttype, 1);  // read after the skipped blocks
    // The camera follows the same rule: its y translation is 2 from the first block, not 5 from
    // the second.
    EXPECT_EQ(Node<MAXCamera>(*pScene, "C").tm.m[13], 2.0f);
    EXPECT_EQ(pScene->cameranames, (std::vector<std::string>{"C"}));
}

TEST_F(LightsAndCameras, CameraSettingsAndKeys)
{
    SceneObject camera;
    camera.nKind = SceneObjectKind::Camera;
    camera.strName = "Cam";
    camera.TM = datagen::IdentityRows();
    // The values are near plane, far plane and field of view, in that order. The keys below use
    // other numbers, so settings and keys cannot be mistaken for each other.
    camera.Camera = {1.5f, 2500.0f, 0.785398f};
    camera.CameraKeys = {{1.0f, 100.0f, 0.5f}, {2.0f, 200.0f, 0.75f}};
    datagen::SceneFile file;
    file.Objects = {camera};
    const auto pScene = LoadScene(file);
    const auto& rCamera = Node<MAXCamera>(*pScene, "Cam");
    EXPECT_EQ(rCamera.settings.nearplane, 1.5f);
    EXPECT_EQ(rCamera.settings.farplane, 2500.0f);
    // 0.785398 has no exact binary form, so this equality also needs the written digits to read
    // back to the same float.
    EXPECT_EQ(rCamera.settings.fov, 0.785398f);
    ASSERT_EQ(rCamera.keycount, 2);
    EXPECT_EQ(rCamera.keys[1].nearplane, 2.0f);
    EXPECT_EQ(rCamera.keys[1].farplane, 200.0f);
    EXPECT_EQ(rCamera.keys[1].fov, 0.75f);
}

TEST_F(LightsAndCameras, CameraKeysWithALoneBrace)
{
    // Each key a header line, a *CAMERA_FOV line and a line holding only its closing brace; blank
    // lines after the count are passed over with it.
    const auto pScene = LoadText(
        "*CAMERAOBJECT {\n*NODE_NAME \"Cam\"\n*CAMERA_ANIMATION {\n*CAMERA_KEYCOUNT 3\n\n  \n"
        "*CAMERA_SETTINGS {\n*CAMERA_FOV 0.25\n}\n"
        "*CAMERA_SETTINGS {\n*CAMERA_FOV 0.5\n}\n"
        "*CAMERA_SETTINGS {\n*CAMERA_FOV 0.75\n}\n"
        "}\n*CAMERA_SETTINGS {\n*CAMERA_NEAR 3\n}\n}\n");
    const auto& rCamera = Node<MAXCamera>(*pScene, "Cam");
    ASSERT_EQ(rCamera.keycount, 3);
    // A wrong stop in the blank lines after the count, or at a lone brace, would shift the later
    // keys; the three different angles make such a shift visible.
    EXPECT_EQ(rCamera.keys[0].fov, 0.25f);
    EXPECT_EQ(rCamera.keys[1].fov, 0.5f);
    EXPECT_EQ(rCamera.keys[2].fov, 0.75f);
    // This settings block comes after the animation block and belongs to the camera itself.
    // Reading 3 here shows that the animation ended at its own closing brace and did not take the
    // block as another key.
    EXPECT_EQ(rCamera.settings.nearplane, 3.0f);
}
