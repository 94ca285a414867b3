// The render queue's lists, recorded state and drawing order, on the recording renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>

#include "QueueTestSupport.h"

namespace {

using L = RecordingOrvel;
using F = RecordingOrvel::Floats;

// The colour bit is added because the markers below carry a vertex colour; the texture bit decides
// which grouping rule applies.
constexpr unsigned int kDiffuseTex1 = ORVFVF_DIFFUSE | ORVFVF_TEX1;
constexpr unsigned int kDiffuseTex2 = ORVFVF_DIFFUSE | ORVFVF_TEX2;

// The order the blended list must come out in (entries numbered from 1): a selection sort over the
// work list that takes the first strictly lowest key and swaps the entry at the front into its place.
std::vector<unsigned int> SelectionSortOrder(std::vector<unsigned int> a_Priority, std::vector<float> a_Depth)
{
    // Holds entry numbers while the priority and depth arrays hold the keys of the same slots. The
    // three are shuffled together, which is why the keys are taken by value.
    std::vector<unsigned int> work(a_Priority.size()), order;
    for (unsigned int i = 0; i < work.size(); ++i)
        work[i] = i + 1;
    for (size_t k = 0; k < work.size(); ++k) {
        // Starts from the front slot, so an entry that ties with the front one does not displace
        // it.
        size_t nBest = k;
        for (size_t j = k + 1; j < work.size(); ++j) {
            // A lower priority number wins, and within one priority the lower eye z, which is the
            // farther draw. Both comparisons are strict, so the first of several equal keys is
            // taken. A depth that is not a number compares false both ways, so this model cannot
            // be used for such draws.
            if (a_Priority[j] < a_Priority[nBest] ||
                (a_Priority[j] == a_Priority[nBest] && a_Depth[j] < a_Depth[nBest]))
                nBest = j;
        }
        order.push_back(work[nBest]);
        // Only half a swap is needed, because slot k has been output and is not read again. The
        // entry that stood at the front lands behind others with the same key, so ties can come
        // out in a different order than they were queued.
        work[nBest] = work[k];
        a_Priority[nBest] = a_Priority[k];
        a_Depth[nBest] = a_Depth[k];
    }
    return order;
}

// The parts of an opaque draw that decide its place. The blend value is not among them, since 0
// and 1 share one list and are not grouped apart.
struct OpaqueKey {
    unsigned int nFormat;
    int nTexture;
    // Counts only when the entry that opens the group has ORVFVF_TEX2.
    unsigned int nTexture2;
};

// The grouping rules applied literally: for each entry not yet drawn, in queue order.
std::vector<unsigned int> GroupingOrder(const std::vector<OpaqueKey>& a_Keys)
{
    const size_t n = a_Keys.size();
    // Marks entries already drawn as part of an earlier group, so that each one is output exactly
    // once.
    std::vector<bool> taken(n, false);
    std::vector<unsigned int> order;
    // Converts the index from 0 into the entry number from 1 that RenderOrder reports.
    auto emit = [&](size_t a_nEntry) {
        order.push_back(static_cast<unsigned int>(a_nEntry + 1));
        taken[a_nEntry] = true;
    };
    for (size_t i = 0; i < n; ++i) {
        if (taken[i])
            continue;
        // Tested before ORVFVF_TEX1, so an entry with both bits opens a group by two textures.
        // Only the format of the opening entry matters; the ones it collects may have any format.
        if (a_Keys[i].nFormat & ORVFVF_TEX2) {
            // The undrawn entries that share the first texture, in queue order. Entry i itself
            // comes first, so the list is not empty.
            std::vector<size_t> work;
            for (size_t j = i; j < n; ++j)
                if (!taken[j] && a_Keys[j].nTexture == a_Keys[i].nTexture)
                    work.push_back(j);
            // Each round outputs work[a] and the later entries with the same second texture, with
            // c counting those later ones.
            for (size_t a = 0; a < work.size();) {
                emit(work[a]);
                size_t c = 0;
                for (size_t b = a + 1; b < work.size(); ++b) {
                    if (a_Keys[work[b]].nTexture2 == a_Keys[work[a]].nTexture2) {
                        emit(work[b]);
                        // Moves the first entry passed over into the gap just made, so the slots
                        // up to a + c can be skipped. With second textures 1 3 2 1 4 2, entry 4
                        // follows 1 and entry 2 moves to slot 3; next 3 takes 6 and entry 2 moves
                        // to the last slot. The result is 1 4 3 6 5 2.
                        work[b] = work[a + c + 1];
                        ++c;
                    }
                }
                // Steps over the entry that opened this round and the c that joined it. What
                // remains may no longer be in queue order.
                a += c + 1;
            }
        } else if (a_Keys[i].nFormat & ORVFVF_TEX1) {
            emit(i);
            // With one texture nothing is moved: the matching entries follow in queue order,
            // whatever their second texture.
            for (size_t j = i + 1; j < n; ++j)
                if (!taken[j] && a_Keys[j].nTexture == a_Keys[i].nTexture)
                    emit(j);
        } else {
            // An entry without a texture bit draws alone and collects nothing, even if others have
            // the same texture number. It can still be collected by an earlier entry that has one.
            emit(i);
        }
    }
    return order;
}

}  // namespace

TEST_F(QueueTest, AnEmptyQueueOnlyReadsTheViewAndSwitchesBlendingAndDepthWrites)
{
    ORVRender(&m_Orvel);
    // The blending and depth write calls do not depend on there being blended entries, so code
    // that runs after rendering finds both set the same way in either case.
    const std::vector<std::string> expected = {
        L::Line("orvGetFloatv", GL_MODELVIEW_MATRIX),
        L::Line("orvEnable", GL_BLEND),
        "orvDepthMask(0)",
        L::Line("orvDisable", GL_BLEND),
        "orvDepthMask(1)",
    };
    EXPECT_EQ(m_Orvel.Calls(), expected);
}

TEST_F(QueueTest, BlendZeroAndOneAreOpaqueAndDrawnBeforeTheBlendingStarts)
{
    // A blended draw is queued first and last, so the expected order 2, 3, 1, 4 differs from queue
    // order only if the two lists are really kept apart.
    RegMarker(ORVFVF_DIFFUSE, 1, -1, 2);
    RegMarker(ORVFVF_DIFFUSE, 2, -1, 0);
    RegMarker(ORVFVF_DIFFUSE, 3, -1, 1);
    RegMarker(ORVFVF_DIFFUSE, 4, -1, 9);
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{2, 3, 1, 4}));
    // Blend 1 draws with the alpha test around its draw.
    const std::vector<std::string> tail = CallsFrom(L::Line("orvEnable", GL_ALPHA_TEST));
    // The checks below read up to index 5, so a shorter list has to stop the test first.
    ASSERT_GE(tail.size(), 6u);
    EXPECT_EQ(tail[1], L::Line("orvBegin", GL_POINTS));
    EXPECT_EQ(tail[3], "orvVertex3fv([3 0 0])");
    EXPECT_EQ(tail[5], L::Line("orvDisable", GL_ALPHA_TEST));
    // Marker 2 has blend 0 and the other two are blended, so the alpha test must be switched on
    // for marker 3 alone.
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_ALPHA_TEST)), 1u);
}

// Opaque grouping: by texture with ORVFVF_TEX1; by texture, then second texture with ORVFVF_TEX2;
// queue order otherwise. An entry taken into a group is drawn there whatever its own format.
struct OpaqueCase {
    const char* szName;
    struct Entry {
        unsigned int nFormat;
        int nTexture;
        unsigned int nTexture2;
    };
    std::vector<Entry> entries;  // markers 1, 2, 3, ...
    // The marker numbers in the order they must be drawn.
    std::vector<unsigned int> order;
};

// googletest finds this through the type's namespace when it prints a parameter. Without it, a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const OpaqueCase& a_Case, std::ostream* a_pOut)
{
    *a_pOut << a_Case.szName;
}

// Combines the queue fixture with a parameter, so each case below runs as a test of its own with a
// new fixture object.
class OpaqueOrderTest : public QueueTest, public ::testing::WithParamInterface<OpaqueCase> {};

TEST_P(OpaqueOrderTest, GroupsEqualTextures)
{
    // Numbers follow the order of the entries from 1, which is how the expected orders are
    // written.
    unsigned int nMarker = 1;
    for (const OpaqueCase::Entry& entry : GetParam().entries)
        RegMarker(entry.nFormat, nMarker++, entry.nTexture, 0, entry.nTexture2);
    EXPECT_EQ(RenderOrder(), GetParam().order);
}

// In Tex2, entry 1 opens the group of texture 5, takes 4 for its equal second texture, then 3
// follows, and texture 7 comes last. In the final case entry 1 has no texture bit and so leaves 3
// behind, while 2 does take 4. The case names become test names, so they must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueOrderTest,
    ::testing::Values(
        OpaqueCase{"Tex1", {{kDiffuseTex1, 5, 0}, {kDiffuseTex1, 7, 0}, {kDiffuseTex1, 5, 0}}, {1, 3, 2}},
        OpaqueCase{
            "NoTextureBits", {{ORVFVF_DIFFUSE, 5, 0}, {ORVFVF_DIFFUSE, 7, 0}, {ORVFVF_DIFFUSE, 5, 0}}, {1, 2, 3}},
        OpaqueCase{"Tex2",
                   {{kDiffuseTex2, 5, 1},
                    {kDiffuseTex2, 7, 1},
                    {kDiffuseTex2, 5, 2},
                    {kDiffuseTex2, 5, 1},
                    {kDiffuseTex2, 7, 2}},
                   {1, 4, 3, 2, 5}},
        OpaqueCase{"Tex2MovesPassedEntriesIntoTheGapsOfTheGroup",
                   {{kDiffuseTex2, 5, 1},
                    {kDiffuseTex2, 5, 3},
                    {kDiffuseTex2, 5, 2},
                    {kDiffuseTex2, 5, 1},
                    {kDiffuseTex2, 5, 4},
                    {kDiffuseTex2, 5, 2}},
                   {1, 4, 3, 6, 5, 2}},
        OpaqueCase{"Tex1IgnoresSecondTextures",
                   {{kDiffuseTex1, 5, 1},
                    {kDiffuseTex1, 7, 1},
                    {kDiffuseTex1, 5, 2},
                    {kDiffuseTex1, 5, 1},
                    {kDiffuseTex1, 7, 2}},
                   {1, 3, 4, 2, 5}},
        OpaqueCase{"GroupTakesEntriesOfAnyFormat",
                   {{ORVFVF_DIFFUSE, 5, 0}, {kDiffuseTex1, 7, 0}, {kDiffuseTex1, 5, 0}, {ORVFVF_DIFFUSE, 7, 0}},
                   {1, 2, 4, 3}}),
    [](const ::testing::TestParamInfo<OpaqueCase>& a_Info) { return a_Info.param.szName; });

TEST_F(QueueTest, BlendedEntriesGoByPriorityThenFromFarToNearInTheView)
{
    // The view moves everything 5 back: model z +3 is eye z -2, model z -5 eye z -10.
    m_Orvel.orvMatrixMode(GL_MODELVIEW);
    // Set before the draws are rendered, since the view is read from the renderer when rendering
    // starts.
    m_Orvel.orvTranslatef(0, 0, -5);
    RegMarker(ORVFVF_DIFFUSE, 1, -1, 2, 0, Translation(0, 0, 3), 0);
    RegMarker(ORVFVF_DIFFUSE, 2, -1, 2, 0, Translation(0, 0, -45), 3);  // farthest, but priority 3
    RegMarker(ORVFVF_DIFFUSE, 3, -1, 2, 0, Translation(0, 0, -5), 0);
    // Within priority 0, eye z -10 is drawn before -2. Marker 2 is at -50 and would come first by
    // distance, but priority is compared before depth.
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{3, 1, 2}));
}

TEST_F(QueueTest, BlendedDepthIsTheEyeZOfTheModelOrigin)
{
    // A view turned half round the y axis puts model z +4 at eye z -4 and model z -1 at eye z +1.
    m_Orvel.orvMatrixMode(GL_MODELVIEW);
    m_Orvel.orvRotatef(180, 0, 1, 0);
    // The x and y offsets must not influence the order, since after a half turn about y eye z
    // depends only on the model's z.
    RegMarker(ORVFVF_DIFFUSE, 1, -1, 4, 0, Translation(7, 0, -1));
    RegMarker(ORVFVF_DIFFUSE, 2, -1, 4, 0, Translation(-7, 9, 4));
    // Going by model z without the view would give 1, 2, as -1 is less than 4.
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{2, 1}));
}

// A quarter turn tells the view's third row from its third column: turned about x, eye z is the
// model's y (the column would give minus y); turned about y, eye z is minus the model's x.
TEST_F(QueueTest, BlendedDepthTakesTheViewsThirdRowUnderAQuarterTurn)
{
    struct Case {
        // Passed to orvRotatef together with 90 degrees.
        float x, y, z;  // the axis turned about
        ORVMatrix places[3];
        std::vector<unsigned int> order;
    };
    // Each order can come only from the right row. In the first case the third column, or the
    // model's z alone, would both give 3, 1, 2; in the second the column would give 2, 1, 3 and
    // the model's z 1, 2, 3.
    const Case cases[] = {
        // Eye z -2, -9, 1.
        {1, 0, 0, {Translation(0, -2, -8), Translation(0, -9, 3), Translation(5, 1, -30)}, {2, 1, 3}},
        // Eye z -3, 6, -7.
        {0, 1, 0, {Translation(3, 8, -20), Translation(-6, -1, 2), Translation(7, 0, 40)}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        // RenderOrder leaves the entries queued, so the three of the previous case have to be
        // removed.
        ORVClearRender();
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        // Turns and shifts multiply onto the current matrix, so each case has to begin from the
        // identity.
        m_Orvel.orvLoadIdentity();
        // The shift lowers the three depths by the same 5 and so cannot change their order.
        m_Orvel.orvTranslatef(0, 0, -5);
        m_Orvel.orvRotatef(90, c.x, c.y, c.z);
        for (unsigned int i = 0; i < 3; ++i)
            RegMarker(ORVFVF_DIFFUSE, i + 1, -1, 2, 0, c.places[i]);
        EXPECT_EQ(RenderOrder(), c.order) << "about " << c.x << ", " << c.y << ", " << c.z;
    }
}

TEST_F(QueueTest, EqualBlendedKeysFollowTheSelectionSortsSwaps)
{
    // Eye z -5, -5, -9: the swap that brings 3 forward moves 1 behind 2.
    RegMarker(ORVFVF_DIFFUSE, 1, -1, 2, 0, Translation(0, 0, -5));
    RegMarker(ORVFVF_DIFFUSE, 2, -1, 2, 0, Translation(0, 0, -5));
    RegMarker(ORVFVF_DIFFUSE, 3, -1, 2, 0, Translation(0, 0, -9));
    // A stable sort would give 3, 1, 2. The swap leaves 2 in front of 1, and as their keys are
    // equal, the one in front is taken.
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{3, 2, 1}));
}

TEST_F(QueueTest, RenderLeavesTheEntriesAndClearEmptiesBothLists)
{
    RegMarker(ORVFVF_DIFFUSE, 1, -1, 0);
    RegMarker(ORVFVF_DIFFUSE, 2, -1, 2);
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{1, 2}));
    // The same queue is rendered a second time. Sorting and grouping during the first pass must
    // not have changed or used up the entries.
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{1, 2}));
    ORVClearRender();
    EXPECT_TRUE(RenderOrder().empty());
}

TEST_F(QueueTest, AFullListDropsFurtherDrawsCountsThemAndWarnsOncePerPass)
{
    for (unsigned int i = 0; i < ORV_MAX_RENDER; ++i)
        RegMarker(ORVFVF_DIFFUSE, 1, -1, 0);
    // One entry short of full, while the opaque list is already full. That nothing has been
    // dropped yet shows that each list has its own room for ORV_MAX_RENDER draws.
    for (unsigned int i = 0; i < ORV_MAX_RENDER - 1; ++i)
        RegMarker(ORVFVF_DIFFUSE, 2, -1, 2);
    EXPECT_EQ(ORVGetDroppedRender(), 0u);

    ::testing::internal::CaptureStderr();
    RegMarker(ORVFVF_DIFFUSE, 3, -1, 2);  // the last free blended entry
    RegMarker(ORVFVF_DIFFUSE, 4, -1, 1);  // dropped
    RegMarker(ORVFVF_DIFFUSE, 5, -1, 0);  // dropped
    RegMarker(ORVFVF_DIFFUSE, 6, -1, 3);  // dropped
    const std::string strWarnings = ::testing::internal::GetCapturedStderr();
    // One count covers both lists: one opaque draw with blend 1, one with blend 0 and one blended
    // draw.
    EXPECT_EQ(ORVGetDroppedRender(), 3u);
    // Marker 4 is the first to be dropped and is opaque, so the warning names that list. The
    // blended drop after it stays silent, because the limit of one warning is shared by both
    // lists.
    EXPECT_NE(strWarnings.find("opaque list is full"), std::string::npos) << strWarnings;
    // If the first and the last match are at the same place, the text occurs exactly once.
    EXPECT_EQ(strWarnings.find("list is full"), strWarnings.rfind("list is full")) << "warned more than once";

    const std::vector<unsigned int> order = RenderOrder();
    ASSERT_EQ(order.size(), 2 * ORV_MAX_RENDER);
    // The blended draws have equal keys, so no swap takes place and they stay in queue order.
    // Marker 3, which took the last free entry, is therefore drawn last.
    EXPECT_EQ(order.back(), 3u);
    EXPECT_EQ(std::count(order.begin(), order.end(), 1u), static_cast<long>(ORV_MAX_RENDER));

    // A new pass counts and warns again.
    ORVClearRender();
    // Clearing resets the count along with the lists, so it has to be read before the queue is
    // cleared.
    EXPECT_EQ(ORVGetDroppedRender(), 0u);
    // Fills the blended list this time, so that the warning checked below has to name the other
    // list.
    for (unsigned int i = 0; i < ORV_MAX_RENDER; ++i)
        RegMarker(ORVFVF_DIFFUSE, 1, -1, 2);
    ::testing::internal::CaptureStderr();
    RegMarker(ORVFVF_DIFFUSE, 2, -1, 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("blended list is full"), std::string::npos);
    EXPECT_EQ(ORVGetDroppedRender(), 1u);
}

// ---- recorded state ------------------------------------------------------------------------------

TEST_F(QueueTest, QueuedEntriesKeepTheStateRecordedWhenTheyWereQueued)
{
    const int nMaterial = Material();
    const float position[4] = {1, 2, 3, 1};
    const float diffuse[4] = {0.5f, 0.25f, 1, 1};
    const float specular[4] = {0.125f, 0.75f, 0.5f, 1};
    // Light 7 is set up completely before the first draw is queued. The entry has to keep its own
    // copy of these values, as they are overwritten before rendering.
    ORVRegEnable(GL_LIGHTING);
    ORVRegEnable(GL_CULL_FACE);
    ORVRegEnable(GL_LIGHT0 + 7);
    ORVRegLightfv(GL_LIGHT0 + 7, GL_POSITION, position);
    ORVRegLightfv(GL_LIGHT0 + 7, GL_DIFFUSE, diffuse);
    ORVRegLightfv(GL_LIGHT0 + 7, GL_SPECULAR, specular);
    ORVRegLightf(GL_LIGHT0 + 7, GL_CONSTANT_ATTENUATION, 0.5f);
    RegBuffer(ORVFVF_NORMAL, 1, -1, 0, 0, Translation(0, 0, 0), 0, nMaterial);  // lit
    // Lighting goes off and a colour is recorded between the two draws, so one entry is lit and
    // the other uses the colour. Culling is left on for both.
    ORVRegDisable(GL_LIGHTING);
    ORVRegColor4f(0.25f, 0.5f, 0.75f, 1);
    RegBuffer(ORVFVF_NORMAL, 2, -1, 0);  // unlit, culled

    // Everything changed afterwards leaves the two entries alone.
    const float other[4] = {9, 9, 9, 9};
    // Reverses each switch and overwrites each value with 9, so anything read at render time
    // instead of at queueing time shows up below.
    ORVRegEnable(GL_LIGHTING);
    ORVRegDisable(GL_CULL_FACE);
    ORVRegDisable(GL_LIGHT0 + 7);
    ORVRegEnable(GL_LIGHT0 + 8);
    ORVRegLightfv(GL_LIGHT0 + 7, GL_POSITION, other);
    ORVRegLightfv(GL_LIGHT0 + 7, GL_DIFFUSE, other);
    ORVRegLightfv(GL_LIGHT0 + 7, GL_SPECULAR, other);
    ORVRegLightf(GL_LIGHT0 + 7, GL_CONSTANT_ATTENUATION, 9);
    ORVRegColor4fv(other);

    ORVRender(&m_Orvel);
    // Light 7 is the only one the entry has on, so it is packed into GL_LIGHT0. The next slot must
    // be switched off: light 8 was enabled only after the draw was queued.
    const std::vector<std::string> firstLights = {
        L::Line("orvEnable", GL_LIGHT0),
        L::Line("orvLightf", GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.5f),
        L::Line("orvLightfv", GL_LIGHT0, GL_DIFFUSE, F{diffuse, 4}),
        L::Line("orvLightfv", GL_LIGHT0, GL_SPECULAR, F{specular, 4}),
        L::Line("orvLightfv", GL_LIGHT0, GL_POSITION, F{position, 4}),
        L::Line("orvDisable", GL_LIGHT0 + 1),
    };
    std::vector<std::string> calls = CallsFrom(L::Line("orvEnable", GL_LIGHT0));
    // Cuts to the length of the expected list, and std::min keeps a shorter result from being
    // padded with empty strings.
    calls.resize(std::min(calls.size(), firstLights.size()));
    EXPECT_EQ(calls, firstLights);
    // One colour line, from the unlit entry. The lit one sends its material, and the colour of
    // nines recorded later must not appear.
    EXPECT_EQ(m_Orvel.CallsOf("orvColor4fv"), std::vector<std::string>{"orvColor4fv([0.25 0.5 0.75 1])"});
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_CULL_FACE)), 2u);  // both entries culled
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_LIGHTING)), 1u);
    EXPECT_EQ(CountLine(L::Line("orvDisable", GL_LIGHTING)), 1u);
}

TEST_F(QueueTest, RecordingIgnoresOtherCapsNamesAndLights)
{
    // A value other than zero, so that any of these calls that was recorded by mistake would be
    // visible in the light's output.
    const float values[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    ORVRegEnable(GL_FOG);
    // The lights run from GL_LIGHT0 to GL_LIGHT0 + 63. This number and the next lie just outside
    // either end and must be ignored.
    ORVRegEnable(GL_LIGHT0 + 64);
    ORVRegEnable(GL_LIGHT0 - 1);
    // The light number is valid here but ambient is not a recorded parameter, and neither is the
    // linear attenuation below.
    ORVRegLightfv(GL_LIGHT0, GL_AMBIENT, values);
    ORVRegLightfv(GL_LIGHT0 + 64, GL_DIFFUSE, values);
    ORVRegLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.5f);
    ORVRegLightf(GL_LIGHT0 + 64, GL_CONSTANT_ATTENUATION, 0.5f);
    ORVRegEnable(GL_LIGHTING);
    ORVRegEnable(GL_LIGHT0);
    RegBuffer(ORVFVF_NORMAL, 1, -1, 0, 0, Translation(0, 0, 0), 0, Material());
    ORVRender(&m_Orvel);

    // A light that is enabled without having been set is sent with zeros, not with the defaults GL
    // would use, where constant attenuation is 1.
    const float zero[4] = {0, 0, 0, 0};
    std::vector<std::string> calls = CallsFrom(L::Line("orvEnable", GL_LIGHT0));
    const std::vector<std::string> expected = {
        L::Line("orvEnable", GL_LIGHT0),
        L::Line("orvLightf", GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.0f),
        L::Line("orvLightfv", GL_LIGHT0, GL_DIFFUSE, F{zero, 4}),
        L::Line("orvLightfv", GL_LIGHT0, GL_SPECULAR, F{zero, 4}),
        L::Line("orvLightfv", GL_LIGHT0, GL_POSITION, F{zero, 4}),
        L::Line("orvDisable", GL_LIGHT1),
    };
    calls.resize(std::min(calls.size(), expected.size()));
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_FOG)), 0u);
    EXPECT_EQ(CountLine(L::Line("orvEnable", GL_LIGHT1)), 0u);
}

TEST_F(QueueTest, BlendedOrderIsThatOfTheSelectionSortForAnyKeys)
{
    // A fixed seed repeats the same keys on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 random(18);
    // Goes from a single entry up to a completely full list.
    for (unsigned int nCount : {1u, 2u, 3u, 17u, 250u, ORV_MAX_RENDER}) {
        SCOPED_TRACE(nCount);
        // Few distinct keys, so that ties are everywhere.
        std::uniform_int_distribution<unsigned int> priority(0, 3);
        // Six depths and four priorities make at most 24 different keys, so 250 entries must
        // contain many ties. Whole numbers convert exactly to float, which keeps equal depths
        // equal.
        std::uniform_int_distribution<int> depth(1, 6);
        std::vector<unsigned int> priorities;
        std::vector<float> depths;
        ORVClearRender();
        for (unsigned int i = 0; i < nCount; ++i) {
            priorities.push_back(priority(random));
            depths.push_back(-static_cast<float>(depth(random)));
            // The buffer number i + 1 identifies the draw in the recorded calls and matches the
            // numbering of SelectionSortOrder.
            RegBuffer(ORVFVF_DIFFUSE, i + 1, -1, 2, 0, Translation(0, 0, depths.back()), priorities.back());
        }
        // Equality includes the order among ties, so a stable sort in the queue would fail here.
        EXPECT_EQ(RenderOrder(), SelectionSortOrder(priorities, depths));
    }
}

TEST_F(QueueTest, BlendedOrderWithInfiniteDepthsIsThatOfTheSelectionSort)
{
    const float fInf = std::numeric_limits<float>::infinity();
    // Each infinity occurs more than once, so ties are tested at both ends of the range. Worked
    // through, the order is 2, 4, 6, 3, 5, 1, 8, 7: entry 7 has priority 1 and comes after even
    // the draws at plus infinity.
    const std::vector<float> depths = {fInf, -fInf, 3, -fInf, fInf, 0, -2, fInf};
    const std::vector<unsigned int> priorities = {0, 0, 0, 0, 0, 0, 1, 0};
    for (unsigned int i = 0; i < depths.size(); ++i)
        RegBuffer(ORVFVF_DIFFUSE, i + 1, -1, 2, 0, Translation(0, 0, depths[i]), priorities[i]);
    EXPECT_EQ(RenderOrder(), SelectionSortOrder(priorities, depths));
}

// Eye z -0 and +0 are one depth: the swap that brings entry 3 forward puts 2 ahead of 1.
TEST_F(QueueTest, BlendedDepthsMinusZeroAndZeroAreEqual)
{
    // Element 14 is the z shift of a matrix stored by columns. It has to be -0 because -0 plus +0
    // gives +0, which would lose the sign this test needs.
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.0f, 1};
    m_Orvel.orvMatrixMode(GL_MODELVIEW);
    m_Orvel.orvLoadMatrixf(view);
    ORVMatrix minusZero;
    minusZero.SetTranslate(-1, -1, -0.0f);  // every term of its depth is -0
    RegBuffer(ORVFVF_DIFFUSE, 1, -1, 2, 0, minusZero);
    RegBuffer(ORVFVF_DIFFUSE, 2, -1, 2, 0, Translation(1, 1, 0));
    RegBuffer(ORVFVF_DIFFUSE, 3, -1, 2, 0, Translation(0, 0, -5));
    // If the sign of zero counted, -0 would sort below +0 and the order would be 3, 1, 2.
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{3, 2, 1}));
}

// Of either sign; two of them are equal keys.
TEST_F(QueueTest, BlendedDrawsWhoseDepthIsNotANumberGoLastOfTheirPriority)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    RegBuffer(ORVFVF_DIFFUSE, 1, -1, 2, 0, Translation(0, 0, fNaN), 0);
    RegBuffer(ORVFVF_DIFFUSE, 2, -1, 2, 0, Translation(0, 0, -3), 0);
    // Priority 2 has to keep this draw behind even those of priority 0 whose depth is not a
    // number.
    RegBuffer(ORVFVF_DIFFUSE, 3, -1, 2, 0, Translation(0, 0, -1), 2);
    RegBuffer(ORVFVF_DIFFUSE, 4, -1, 2, 0, Translation(0, 0, 5), 0);
    RegBuffer(ORVFVF_DIFFUSE, 5, -1, 2, 0, Translation(0, 0, -fNaN), 0);
    // The order is written out because SelectionSortOrder cannot rank such depths. The numbers -3
    // and 5 come first, then 1 and 5 as a tie that no swap has turned round, and then the draw of
    // priority 2.
    EXPECT_EQ(RenderOrder(), (std::vector<unsigned int>{2, 4, 1, 5, 3}));
}

TEST_F(QueueTest, OpaqueOrderIsThatOfTheGroupingRulesForAnyMixOfFormats)
{
    // The -1 for no texture takes part like any other value: entries with a texture bit and -1
    // form a group as well.
    const int textures[] = {-1, Texture(1), Texture(2), Texture(3), Texture(4)};
    // The last format has both texture bits, for which the rule for two textures must win.
    const unsigned int formats[] = {ORVFVF_DIFFUSE, ORVFVF_DIFFUSE | ORVFVF_TEX1, ORVFVF_DIFFUSE | ORVFVF_TEX2,
                                    ORVFVF_DIFFUSE | ORVFVF_TEX1 | ORVFVF_TEX2};
    std::mt19937 random(1105);
    for (unsigned int nCount : {1u, 2u, 5u, 40u, 333u, ORV_MAX_RENDER}) {
        SCOPED_TRACE(nCount);
        std::uniform_int_distribution<int> format(0, 3), texture(0, 4);
        std::uniform_int_distribution<unsigned int> texture2(0, 3);
        std::vector<OpaqueKey> keys;
        ORVClearRender();
        for (unsigned int i = 0; i < nCount; ++i) {
            keys.push_back({formats[format(random)], textures[texture(random)], texture2(random)});
            // Alternates blend 0 and 1, which both go into the opaque list, so a group must not be
            // split by blend value.
            RegBuffer(keys.back().nFormat, i + 1, keys.back().nTexture, i % 2, keys.back().nTexture2);
        }
        EXPECT_EQ(RenderOrder(), GroupingOrder(keys));
    }
}

// Raw draws name driver textures of any value: hundreds of scattered ones, enough that many meet in
// the same place of the queue's table of textures. Each draw's one vertex has its number as x.
TEST_F(QueueTest, OpaqueOrderHoldsForAFullListOfScatteredTextures)
{
    std::mt19937 random(51);
    std::vector<int> textures(300);
    // Uses the full 32 bits, so many of the numbers are negative as int. That is allowed because
    // raw draws without normals pass the number on as a driver name and do not look it up as a
    // handle.
    for (int& nTexture : textures)
        nTexture = static_cast<int>(random());
    const unsigned int formats[] = {ORVFVF_DIFFUSE, ORVFVF_DIFFUSE | ORVFVF_TEX1, ORVFVF_DIFFUSE | ORVFVF_TEX2};
    std::uniform_int_distribution<size_t> format(0, 2), texture(0, textures.size() - 1);
    // Created at full size, so the vector does not grow later and move the vertices whose
    // addresses are handed to the queue.
    std::vector<std::array<float, 6>> vertices(ORV_MAX_RENDER);  // position, colour, texture coordinate
    std::vector<OpaqueKey> keys;
    for (unsigned int i = 0; i < ORV_MAX_RENDER; ++i) {
        // The position comes first in each layout, so x can be read back as the draw's number for
        // all three formats. Six floats are enough for the longest of them, 24 bytes.
        vertices[i] = {static_cast<float>(i + 1), 0, 0, 0, 0, 0};
        // The second texture is 0 throughout, so entries with ORVFVF_TEX2 form a single round
        // within their first texture.
        keys.push_back({formats[format(random)], textures[texture(random)], 0});
        ORVRegRender(keys.back().nFormat, GL_POINTS, vertices[i].data(), 0, 1, -1, keys.back().nTexture, 0, 0, 100, 0,
                     0, Translation(0, 0, 0), 0);
    }
    EXPECT_EQ(RenderOrder(), GroupingOrder(keys));
}
