// Seeds of efs_fuzz: effect scripts of one group of commands each (plan 1 on), one with rows in
// every table, and the frame words of every command that counts frames at the int32 limits. What
// the target's battle holds FuzzBattle.h says; the scripts below name its caster with target kind
// 0, its target with kind 2 and nobody with kind 15, and hold model key 7 (the battle figure),
// characters 4 and 5, camera path 9 and the locations 1 (at the caster), 2 (at the target) and 3
// (at nobody).
#include <array>
#include <cstdint>
#include <string>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"

namespace {

struct PlanSeed {
    const char* szName;
    const char* szPlans;  // plan 1 on, which plan 0 starts
};

const PlanSeed kPlanSeeds[] = {
    {"switches.efs", "then 100 3 7\nthen 101 3 2 4\nthen 104 5 10\nthen 102 7 1\nthen 103 7 0 2\nthen 8\n"},
    {"waits.efs", "then 2 8\nthen 800 15 1\nthen 2 20\nthen 1\nthen 8\n"},
    {"subscript.efs", "then 4 1\nthen 1\nthen 8\n"},
    {"characters.efs",
     "then 200 4 3\nthen 205 0 10 0 0 5\nthen 207 0 90 4 1 0\nthen 209 2 1 50 4\n"
     "then 210 2 120 4\nthen 213 2\nthen 214 2\nthen 1\nthen 204 2 1 1 3\nthen 206 0 2 3\nthen 1\nthen 8\n"},
    {"models.efs",
     "then 300 7 0 2 2\nthen 1\nthen 304 7 1 1 3\nthen 305 7 10 0 20 3\nthen 306 7 2 3\nthen 1\n"
     "then 307 7 1 45 3 1\nthen 308 7 1 0 3\nthen 309 7 2 60 3\nthen 310 7 150 3\nthen 1\nthen 303 7\nthen 302 7\n"
     "then 301 7\nthen 8\n"},
    {"camera.efs", "then 500 9 1 1\nthen 1\nthen 8\n"},
    {"level.efs", "then 700\nthen 2 3\nthen 701\nthen 8\n"},
    {"curtains.efs",
     "then 502 3 4 0 0 100\nthen 1\nthen 506 4 0\nthen 1\nthen 503 5 9 1 2 60\nthen 1\n"
     "then 507 3 1\nthen 1\nthen 515\nthen 1\nthen 516\nthen 1\nthen 8\n"},
    {"fog.efs", "then 511 0 10\nthen 512\nthen 8\n"},
    {"ends-twice.efs", "then 0 2\nthen 8\nplan 1\nthen 8\n"},
    {"music.efs", "then 605 3 0\nthen 606 0\nthen 607 4 1 2\nthen 608 1 2\nthen 1\nthen 8\n"},
    // A cross-fade from music that plays, on each channel, and a fade out of it.
    {"music-crossfade-0.efs", "then 605 3 0\nthen 1\nthen 605 4 1 0\nthen 1\nthen 8\n"},
    {"music-crossfade-1.efs", "then 607 3 0\nthen 1\nthen 607 4 1 0\nthen 1\nthen 8\n"},
    {"music-fadeout.efs", "then 605 3 0\nthen 607 4 0\nthen 1\nthen 606 1 0\nthen 608 1 1\nthen 1\nthen 8\n"},
    // The lowest degree word, turned the negative way.
    {"turn-lowest.efs", "then 307 7 0 -2147483648 3 0\nthen 207 0 -2147483648 3 1 0\nthen 1\nthen 8\n"},
};

// Every command that counts frames, with words that move, turn, fade, colour or scale something;
// the word at nFrameWord is the count less one.
struct FrameCase {
    int32_t nCode;
    std::array<int32_t, 5> Words;
    size_t nFrameWord;
};

const FrameCase kFrameCases[] = {
    {204, {0, 2, 0, 0, 0}, 3},  {205, {0, 0, 10, 0, 0}, 4}, {206, {0, 2, 0, 0, 0}, 2},   {207, {0, 90, 0, 1, 0}, 2},
    {208, {2, 1, 0, 0, 0}, 3},  {209, {2, 2, 0, 0, 0}, 3},  {210, {2, 50, 0, 0, 0}, 2},  {304, {7, 2, 1, 0, 0}, 3},
    {305, {7, 0, 0, 30, 0}, 4}, {306, {7, 2, 0, 0, 0}, 2},  {307, {7, 0, 90, 0, 1}, 3},  {308, {7, 1, 0, 0, 0}, 3},
    {309, {7, 2, 0, 0, 0}, 3},  {310, {7, 50, 0, 0, 0}, 2}, {502, {3, 0, 0, 0, 100}, 1}, {503, {5, 0, 1, 2, 60}, 1},
};

// The words at the limits: the two largest counts a word can hold, and the two it cannot.
const std::array<int32_t, 2> kLongWords = {INT32_MAX, INT32_MAX - 1};
const std::array<int32_t, 2> kRefusedWords = {-1, INT32_MIN};

std::string Then(int32_t a_nCode, const std::array<int32_t, 5>& a_Words)
{
    std::string strLine = "then " + std::to_string(a_nCode);
    for (const int32_t nWord : a_Words)
        strLine += " " + std::to_string(nWord);
    return strLine + "\n";
}

std::string WithFrame(const FrameCase& a_Case, int32_t a_nWord)
{
    std::array<int32_t, 5> words = a_Case.Words;
    words[a_Case.nFrameWord] = a_nWord;
    return Then(a_Case.nCode, words);
}

// A script with the model, character, camera and location rows the plans name.
std::vector<uint8_t> Script(const std::string& a_strPlans)
{
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_MODELS) = {{7, 3}};
    script.Table(datagen::EFFECT_CHARACTERS) = {{4, 0}, {5, 1}};
    script.Table(datagen::EFFECT_CAMERAS) = {{9, 1}};
    script.Locations = {{1, 0, 0, 0, {0, 0, 0}}, {2, 2, 1, 1, {10, -5, 2.5f}}, {3, 15, 0, 0, {0, 0, 0}}};
    script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\n" + a_strPlans);
    return datagen::EncodeEffectScript(script);
}

void WriteFrameSeeds(FuzzSeedFolder& a_rFolder)
{
    // The long counts: every command at once, each running for its 2^31 ticks.
    for (const int32_t nWord : kLongWords) {
        std::string strPlans = "then 502 3 0 0 0 100\nthen 1\n";
        for (const FrameCase& c : kFrameCases)
            strPlans += WithFrame(c, nWord);
        strPlans += "then 506 " + std::to_string(nWord) + " 0\nthen 507 " + std::to_string(nWord) + " 0\nthen 1\n";
        a_rFolder.Add("frames-" + std::to_string(nWord) + ".efs", Script(strPlans));
    }
    // A refused word ends the script: one seed each.
    for (const FrameCase& c : kFrameCases)
        for (const int32_t nWord : kRefusedWords)
            a_rFolder.Add("frame-" + std::to_string(c.nCode) + "-" + std::to_string(nWord) + ".efs",
                          Script(WithFrame(c, nWord) + "then 1\nthen 8\n"));
    // 506 and 507 take the count itself: 0 and below are refused. Each plays back the curtain that
    // 502 or 503 started.
    for (const int32_t nCode : {506, 507})
        for (const int32_t nWord : {0, INT32_MIN})
            a_rFolder.Add(
                "frame-" + std::to_string(nCode) + "-" + std::to_string(nWord) + ".efs",
                Script(Then(nCode - 4, {3, 0, 0, 0, 60}) + "then 1\n" + Then(nCode, {nWord, 0, 0, 0, 0}) + "then 8\n"));
    // 208 and 209 check their type and frame words when the kind gives nobody (15) or nothing (5).
    for (const int32_t nCode : {208, 209})
        for (const int32_t nKind : {15, 5}) {
            const std::string strName = "nobody-" + std::to_string(nCode) + "-" + std::to_string(nKind);
            a_rFolder.Add(strName + "-type.efs", Script(Then(nCode, {nKind, 9, 0, 3, 0}) + "then 8\n"));
            a_rFolder.Add(strName + "-frame.efs", Script(Then(nCode, {nKind, 1, 0, INT32_MIN, 0}) + "then 8\n"));
        }
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    for (const PlanSeed& seed : kPlanSeeds)
        a_rFolder.Add(seed.szName, Script(seed.szPlans));
    // Rows in the tables without models or paths, and conditions on switches.
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_EXTRA1) = {{1, 10}, {2, 20}};
    script.Table(datagen::EFFECT_EXTRA4) = {{3, 30}};
    script.Table(datagen::EFFECT_CHARACTERS) = {{4, 0}, {5, 1}};
    script.Locations = {{1, 15, 0, 0, {0, 0, 0}}, {2, 15, 1, 1, {10, -5, 2.5f}}};
    script.Plans = datagen::ParsePlans(
        "plan 0\nthen 0 1\nthen 0 2\nplan 1\nif 100 3 0 0\nthen 204 15 1 6\nthen 206 15 2 3\nthen 100 3 1\n"
        "plan 2\nif 100 3 0 1\nthen 8\n");
    a_rFolder.Add("tables.efs", datagen::EncodeEffectScript(script));
    WriteFrameSeeds(a_rFolder);
}

const FuzzSeedRegistration kRegistration("efs_fuzz", &WriteSeeds);

}  // namespace
