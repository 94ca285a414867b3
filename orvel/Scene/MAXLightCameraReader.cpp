// Light and camera objects: their settings blocks and counted animation keys.
#include "orvel/Scene/MAXSceneReader.h"

// Reads one light's block, then hands the light to the scene. Keywords that are not specific to
// lights go to ParseNodeKeyword. Registration comes last because it moves the light away, after
// which pLight can no longer be filled.
void MAXSceneReader::ParseLightObject()
{
    auto pLight = std::make_unique<MAXLight>();
    NodeKeys keys;
    keys.bOnce = true;
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*LIGHT_TYPE") {
            // A type other than these three leaves lighttype as MAXLight set it up.
            const std::string_view type = m_rLex.ReadToken();
            if (type == "Omni")
                pLight->lighttype = 1;
            else if (type == "Directional")
                pLight->lighttype = 0;
            else if (type == "Target")
                pLight->lighttype = 2;
        } else if (a_Token == "*LIGHT_SHADOWS") {
            // Only the exact word "Off" gives 0; another token, even the empty one at the end of
            // the file, gives 1.
            pLight->shadows = m_rLex.ReadToken() == "Off" ? 0 : 1;
        } else if (a_Token == "*LIGHT_SPOTSHAPE") {
            pLight->spotshape = m_rLex.ReadToken() == "Circle" ? 0 : 1;
        } else if (a_Token == "*LIGHT_SETTINGS") {
            ParseLightSettings(pLight->settings);
        } else if (a_Token == "*LIGHT_ANIMATION") {
            // An animation key has the layout of a settings block, so one parser serves both.
            ParseKeys(pLight->keycount, pLight->keys, [this](MAXLightSettings& a_rKey) { ParseLightSettings(a_rKey); });
        } else {
            ParseNodeKeyword(a_Token, *pLight, keys);
        }
    });
    RegisterNode(std::move(pLight), &m_rScene.lightnames, true);
}

// Follows the same course as ParseLightObject, with the camera's own settings parser for the block
// and the keys.
void MAXSceneReader::ParseCameraObject()
{
    auto pCamera = std::make_unique<MAXCamera>();
    NodeKeys keys;
    keys.bOnce = true;
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*CAMERA_SETTINGS")
            ParseCameraSettings(pCamera->settings);
        else if (a_Token == "*CAMERA_ANIMATION")
            ParseKeys(pCamera->keycount, pCamera->keys,
                      [this](MAXCameraSettings& a_rKey) { ParseCameraSettings(a_rKey); });
        else
            ParseNodeKeyword(a_Token, *pCamera, keys);
    });
    RegisterNode(std::move(pCamera), &m_rScene.cameranames, true);
}

// Fills either the light's own settings or one animation key. The header line is dropped first
// because a brace left on it would reach the "{" branch below and have the whole block skipped.
void MAXSceneReader::ParseLightSettings(MAXLightSettings& a_rSettings)
{
    m_rLex.SkipRestOfLine();
    // Set before the body is read, so both stay at -1 when the block names neither.
    a_rSettings.attnstart = -1.0f;
    a_rSettings.attnend = -1.0f;
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*LIGHT_COLOR")
            m_rLex.ReadFloats(a_rSettings.color, 3);
        else if (a_Token == "*LIGHT_INTENS")
            m_rLex.ReadFloat(a_rSettings.intensity);
        else if (a_Token == "*LIGHT_ASPECT")
            m_rLex.ReadFloat(a_rSettings.aspect);
        else if (a_Token == "*LIGHT_HOTSPOT")
            m_rLex.ReadFloat(a_rSettings.hotspot);
        else if (a_Token == "*LIGHT_FALLOFF")
            m_rLex.ReadFloat(a_rSettings.falloff);
        else if (a_Token == "*LIGHT_MAPRANGE")
            m_rLex.ReadFloat(a_rSettings.maprange);
        else if (a_Token == "*LIGHT_MAPSIZE")
            m_rLex.ReadFloat(a_rSettings.mapsize);
        else if (a_Token == "*LIGHT_ATTNSTART")
            m_rLex.ReadFloat(a_rSettings.attnstart);
        else if (a_Token == "*LIGHT_ATTNEND")
            m_rLex.ReadFloat(a_rSettings.attnend);
        else if (a_Token == "{")
            m_rLex.SkipBlock();
    });
}

// Sets no defaults, unlike ParseLightSettings: a value the block does not name keeps what the
// record held.
void MAXSceneReader::ParseCameraSettings(MAXCameraSettings& a_rSettings)
{
    m_rLex.SkipRestOfLine();
    ForEachToken([&](std::string_view a_Token) {
        if (a_Token == "*CAMERA_NEAR")
            m_rLex.ReadFloat(a_rSettings.nearplane);
        else if (a_Token == "*CAMERA_FAR")
            m_rLex.ReadFloat(a_rSettings.farplane);
        else if (a_Token == "*CAMERA_FOV")
            m_rLex.ReadFloat(a_rSettings.fov);
        else if (a_Token == "{")
            m_rLex.SkipBlock();
    });
}

// Expects the rest of a header line, a word and the count, then that many keys, each of which
// a_ParseOne reads from its header line on. If no number follows the word, the count passed in
// stands.
template <class Settings, class ParseOne>
void MAXSceneReader::ParseKeys(std::int32_t& a_rnCount, MAXArray<Settings>& a_rKeys, ParseOne a_ParseOne)
{
    m_rLex.SkipRestOfLine();
    m_rLex.ReadToken();
    std::int32_t nCount = a_rnCount;
    m_rLex.ReadInt(nCount);
    // "%d\n": the white space after the count goes too, so the first key's own line skip takes
    // its header line.
    m_rLex.SkipSpace();
    // A key is at least a header line and a closing brace.
    nCount = CheckCount(nCount, 2, "animation keys");
    a_rnCount = nCount;
    // A count of zero leaves the array null.
    a_rKeys.reset(nCount > 0 ? new Settings[static_cast<size_t>(nCount)] : nullptr);
    for (std::int32_t i = 0; i < nCount; ++i)
        a_ParseOne(a_rKeys[i]);
    // Passes over what follows the counted keys, up to the closing brace: with a count of 3 and
    // five keys in the file, the last two go here.
    m_rLex.SkipBlock();
}
