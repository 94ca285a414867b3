// Load requests and the loader thread: what a request prepares, how a create call takes it, how
// failures on the loader thread reach the game thread, and the list under concurrent use.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "orvel/Files/CLoadManager.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tools/datagen/lib/Base/PackWriter.h"

namespace {

// The same limit as kPatienceMs, typed for waits on futures.
constexpr std::chrono::milliseconds kPatience{kPatienceMs};

class RequestTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        // At 16 x 16 the request picture differs from WriteTexture's default 8 x 8, so an upload's
        // size tells which source was used.
        WriteLoose(Work(), "Txrs/Req.bmp", PatternBmp(16, 16));
    }
    // Bounded waits until every request is served, and until every one is removed.
    static bool Served()
    {
        // AreRequestsDone also raises a failure from the loader thread, so this wait can throw in
        // the test's own thread.
        return WaitFor([] { return g_pOM->AreRequestsDone() == 1; });
    }
    static bool Removed()
    {
        // Removal is the loader's work: after StopLoader the list does not empty by itself and
        // this wait would run out.
        return WaitFor([] { return g_pOM->GetRequestCount() == 0; });
    }
    // Ends the loader thread so that requests stay where the test puts them.
    static void StopLoader()
    {
        // Ask first, then wait: once Wait is back, no loader pass can change a request's state or
        // remove it behind the test.
        g_pOM->StopRunning();
        g_pOM->Wait();
    }
};

TEST_F(RequestTest, ImageRequestGivesTheTextureItsPicture)
{
    // No texture file 4 exists: the texture can only come from the requested picture.
    const uint32_t nRequest = g_pOM->AddRequest(QXKIND_IMAGE, 4, 0);
    EXPECT_NE(nRequest, 0u);
    ASSERT_TRUE(Served());
    // Serving alone leaves the request in the list as ready; it is the create call below that
    // takes it.
    EXPECT_EQ(g_pOM->FindRequest(QXKIND_IMAGE, 4), QXRES_READY);
    QXTextureObj* pObj = g_pOM->CreateTextureObj(4, 0);
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(pObj->nKey, 4);
    const std::vector<std::string> uploads = m_Orvel.CallsOf("orvTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find(", 16, 16, 0,"), std::string::npos) << uploads[0];
    // Taken, then removed by the loader on one of its next passes.
    ASSERT_TRUE(Removed());
    g_pOM->ReleaseTextureObj(pObj);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(RequestTest, RequestPictureIsADataFileLikeAnyOther)
{
    // From a pack member, at a path the manager was given.
    datagen::WritePack(Work(), "Pics", "Pics.pak", {{"Big.bmp", PatternBmp(32, 32)}});
    g_pOM->SetRequestPicturePath("Pics\\Big.bmp");
    // There is no wait for the loader here, so the create call must come out right whether the
    // request has been served yet or not.
    g_pOM->AddRequest(QXKIND_IMAGE, 2, 0);
    QXTextureObj* pObj = g_pOM->CreateTextureObj(2, 0);
    ASSERT_NE(pObj, nullptr);
    const std::vector<std::string> uploads = m_Orvel.CallsOf("orvTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find(", 32, 32, 0,"), std::string::npos) << uploads[0];
    g_pOM->ReleaseTextureObj(pObj);
}

TEST_F(RequestTest, ImageRequestForAHeldTextureGivesACopy)
{
    // The texture is held before the request is made, so the create call must share it instead of
    // building a second one from the request picture.
    WriteTexture(6, 32, 32);
    QXTextureObj* pFirst = g_pOM->CreateTextureObj(6, 0);
    g_pOM->AddRequest(QXKIND_IMAGE, 6, 0);
    ASSERT_TRUE(Served());
    QXTextureObj* pCopy = g_pOM->CreateTextureObj(6, 0);
    EXPECT_NE(pCopy, pFirst);
    // Two objects, one renderer texture: the live count stays at 1, and both holders have to
    // release.
    EXPECT_EQ(pCopy->nTexture, pFirst->nTexture);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    g_pOM->ReleaseTextureObj(pFirst);
    g_pOM->ReleaseTextureObj(pCopy);
}

TEST_F(RequestTest, SoundRequestIsOnlyMarkedReady)
{
    // No file 8 exists yet, so a request that tried to read it would fail here.
    g_pOM->AddRequest(QXKIND_SND, 8, 1);
    ASSERT_TRUE(Served());
    // Nothing was read: the file may appear after the request was served.
    WriteSound(8, {4, 5, 6});
    QXSndObj* pObj = g_pOM->CreateSndObj(8, 1);
    EXPECT_EQ(pObj->nDataLength, 3);
    // The running loader may or may not have removed the taken request by now, so the test can
    // only say that it is no longer ready.
    EXPECT_NE(g_pOM->FindRequest(QXKIND_SND, 8), QXRES_READY);
    g_pOM->ReleaseSndObj(pObj);
}

TEST_F(RequestTest, MusicIsReadAheadAndTakesItsSlotWhenTaken)
{
    WriteMusic(2, TestBytes(500, 2));
    g_pOM->AddRequest(QXKIND_BGM, 2, 1);
    ASSERT_TRUE(Served());
    // With the file gone, the bytes checked below can only come from what the request read ahead.
    std::filesystem::remove(Work() / "SMD/0002.smd");
    // Data read ahead sits with the request and uses none of the five music slots until a create
    // call takes it.
    EXPECT_EQ(g_pOM->ObjSlotBGM()->GetUsedCount(), 0u);
    QXBGMObj* pObj = g_pOM->CreateBGMObj(2, 1);
    EXPECT_EQ(pObj, g_pOM->SlotObjBGM(0));
    EXPECT_EQ(pObj->nHeader1, 1002u);
    EXPECT_EQ(std::vector<uint8_t>(pObj->pData, pObj->pData + pObj->nDataLength), TestBytes(500, 2));
    g_pOM->ReleaseBGMObj(pObj);
}

// Two requests for one number show that a lookup stops at the earliest entry, even when that entry
// is already taken and a later one is ready.
TEST_F(RequestTest, TakenRequestLetsTheNextCreateLoadAtOnce)
{
    WriteMusic(1, {1});
    const uint32_t nEarlier = g_pOM->AddRequest(QXKIND_BGM, 1, 1);
    const uint32_t nLater = g_pOM->AddRequest(QXKIND_BGM, 1, 1);
    ASSERT_TRUE(Served());
    // A running loader would remove the taken request and expose the later one at an unpredictable
    // moment.
    StopLoader();
    QXBGMObj* pFirst = g_pOM->CreateBGMObj(1, 1);
    EXPECT_EQ(g_pOM->GetRequestState(nEarlier), QXRES_TAKEN);
    // The lookup meets the earlier, taken request, so this call goes on without any request and
    // shares slot 0; the later request stays ready.
    QXBGMObj* pSecond = g_pOM->CreateBGMObj(1, 1);
    EXPECT_EQ(g_pOM->GetRequestState(nLater), QXRES_READY);
    EXPECT_EQ(g_pOM->FindRequest(QXKIND_BGM, 1), QXRES_TAKEN);
    // Removing the earlier entry by hand makes the later one the first match, and the third create
    // call takes it.
    g_pOM->RemoveRequest(nEarlier);
    QXBGMObj* pThird = g_pOM->CreateBGMObj(1, 1);
    EXPECT_EQ(g_pOM->GetRequestState(nLater), QXRES_TAKEN);
    // All three calls ended up on slot 0, whether they took a request or not.
    EXPECT_EQ(g_pOM->ObjSlotBGM()->GetRef(0), 3u);
    for (QXBGMObj* p : {pThird, pSecond, pFirst})
        g_pOM->ReleaseBGMObj(p);
}

TEST_F(RequestTest, CreateServesTheRequestItselfWhenNoLoaderRuns)
{
    StopLoader();
    g_pOM->AddRequest(QXKIND_IMAGE, 3, 0);
    EXPECT_EQ(g_pOM->AreRequestsDone(), 0);
    // The create call runs on a second thread so that its finishing can be timed against
    // kPatience.
    auto done = std::async(std::launch::async, [] { return g_pOM->CreateTextureObj(3, 0); });
    ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
    QXTextureObj* pObj = done.get();
    ASSERT_NE(pObj, nullptr);
    g_pOM->ReleaseTextureObj(pObj);
    // Waiting for the list serves it too.
    g_pOM->AddRequest(QXKIND_IMAGE, 5, 0);
    auto waited = std::async(std::launch::async, [] { return g_pOM->WaitLoadComplete(); });
    ASSERT_EQ(waited.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(g_pOM->FindRequest(QXKIND_IMAGE, 5), QXRES_READY);
}

// A mode that polls once a frame instead of waiting gets there too when no loader runs.
TEST_F(RequestTest, PollingServesTheRequestsWhenNoLoaderRuns)
{
    StopLoader();
    g_pOM->AddRequest(QXKIND_IMAGE, 3, 0);
    g_pOM->AddRequest(QXKIND_IMAGE, 5, 0);
    int nPolls = 0;
    // Each poll may serve part of the list, so the loop allows several; the limit of 100 turns a
    // list that never finishes into a failed check below.
    while (g_pOM->IsLoadComplete() == 0 && nPolls < 100)
        ++nPolls;
    EXPECT_EQ(g_pOM->IsLoadComplete(), 1);
    EXPECT_EQ(g_pOM->FindRequest(QXKIND_IMAGE, 3), QXRES_READY);
    EXPECT_EQ(g_pOM->FindRequest(QXKIND_IMAGE, 5), QXRES_READY);
}

TEST_F(RequestTest, LoaderFailureIsRaisedOnTheGameThread)
{
    // The failure happens on the loader thread but must surface from a call made on this one.
    g_pOM->AddRequest(QXKIND_BGM, 77, 1);  // no such file
    std::vector<std::string> messages;
    ASSERT_TRUE(WaitFor([&] {
        // Each try ends in one of three ways: "pending" while the request is unserved, no message
        // if the list finished quietly, or the loader's own error. Only "pending" keeps the wait
        // going, so the error is caught on the very poll that raises it.
        messages = SystemErrorMessages([] {
            if (g_pOM->AreRequestsDone() == 0)
                throw SystemError("pending");
        });
        return messages.empty() || messages[0] != "pending";
    }));
    // An empty list here would mean that the requests were reported done with the failure
    // swallowed.
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("SMD"), std::string::npos) << messages[0];
    // Raised once: the list is done now and the request can be taken like any other.
    EXPECT_EQ(g_pOM->AreRequestsDone(), 1);
    WriteMusic(77, {1, 2});
    QXBGMObj* pObj = g_pOM->CreateBGMObj(77, 1);
    EXPECT_EQ(pObj->nDataLength, 2);  // loaded at once from the file written since
    g_pOM->ReleaseBGMObj(pObj);
}

TEST_F(RequestTest, EmptyListIsDoneAndWaitReturns)
{
    EXPECT_EQ(g_pOM->AreRequestsDone(), 1);
    EXPECT_EQ(g_pOM->IsLoadComplete(), 1);
    // The answer for a number without a request is -1, which is distinct from the states of a
    // listed request.
    EXPECT_EQ(g_pOM->FindRequest(QXKIND_IMAGE, 1), -1);
    g_pOM->AddRequest(QXKIND_IMAGE, 1, 0);
    g_pOM->AddRequest(QXKIND_SND, 1, 0);
    auto done = std::async(std::launch::async, [] { return g_pOM->WaitLoadComplete(); });
    ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(done.get(), 1);
    EXPECT_EQ(g_pOM->AreRequestsDone(), 1);
}

TEST_F(RequestTest, WaitLoadCompleteAlsoWaitsForThePreloader)
{
    // The manager from SetUp was made without a preloader, so it is replaced by one that is given
    // the loader.
    DestroyObjManager();
    WriteLoose(Work(), "SED/0001.sed", TestBytes(64 * 1024, 1));
    CLoadManager loader(1024, false);
    loader.Open("SED\\0001.sed");
    CreateObjManager(&loader);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    // The request list is empty, so the 0 comes from the file that is open in the loader, which
    // has not been started.
    EXPECT_EQ(g_pOM->IsLoadComplete(), 0);
    auto done = std::async(std::launch::async, [] { return g_pOM->WaitLoadComplete(); });
    // Still blocked after 50 ms: the wait does not return while the preloader has work left.
    // Starting the loader below is what releases it.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    loader.Start();
    ASSERT_EQ(done.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(done.get(), 1);
    g_pOM->DestroyObjSlotTexture();
    // The manager was given the address of this local loader, so it has to go first. TearDown then
    // finds no manager and skips the tables.
    DestroyObjManager();
    loader.Stop();
}

TEST_F(RequestTest, RequestsLeftAreDroppedWithTheManager)
{
    // With the loader stopped both requests stay unserved, and TearDown destroys the manager with
    // them still in the list.
    StopLoader();
    g_pOM->AddRequest(QXKIND_IMAGE, 1, 0);
    g_pOM->AddRequest(QXKIND_BGM, 2, 0);
    EXPECT_EQ(g_pOM->GetRequestCount(), 2);
    // The leak checker sees what is not freed.
}

// Requests, polls, creates and releases overlap with the loader thread for 60 rounds, and the
// tables must come out empty at the end.
TEST_F(RequestTest, CreateAndReleaseWhileTheLoaderServes)
{
    WriteTexture(1);
    for (int32_t n = 0; n < 4; ++n)
        WriteMusic(n, TestBytes(200, static_cast<unsigned>(n)));
    for (int round = 0; round < 60; ++round) {
        const int32_t nMusic = round % 4;
        // Images cycle through 20 to 22 and music through 0 to 3. Sound 9 has no file and is never
        // created, which works because a sound request reads nothing.
        g_pOM->AddRequest(QXKIND_IMAGE, 20 + round % 3, 0);
        g_pOM->AddRequest(QXKIND_BGM, nMusic, 1);
        g_pOM->AddRequest(QXKIND_SND, 9, 0);
        // The held piece is the next number, so it never matches the one requested in this round:
        // round 3 requests 3 and holds 0. At most two pieces are held at once, well within the
        // five slots.
        QXBGMObj* pHeld = g_pOM->CreateBGMObj((nMusic + 1) % 4, 1);
        // The result does not matter here; the call adds polling to the mix while requests are at
        // different stages.
        g_pOM->AreRequestsDone();
        QXTextureObj* pTexture = g_pOM->CreateTextureObj(20 + round % 3, 0);
        QXTextureObj* pOther = g_pOM->CreateTextureObj(1, 0);
        QXBGMObj* pMusic = g_pOM->CreateBGMObj(nMusic, 1);
        ASSERT_NE(pTexture, nullptr);
        ASSERT_NE(pOther, nullptr);
        EXPECT_EQ(pMusic->nDataLength, 200);
        g_pOM->ReleaseBGMObj(pMusic);
        g_pOM->ReleaseTextureObj(pOther);
        g_pOM->ReleaseTextureObj(pTexture);
        g_pOM->ReleaseBGMObj(pHeld);
    }
    ASSERT_TRUE(Served());
    // Every object was released in its round, so a slot still in use would point to a lost
    // reference.
    EXPECT_EQ(g_pOM->ObjSlotBGM()->GetUsedCount(), 0u);
    EXPECT_EQ(g_pOM->ObjSlotTexture()->GetUsedCount(), 0u);
}

using RequestDeathTest = RequestTest;

TEST_F(RequestDeathTest, ShortMusicReadAheadIsCriticalWhenTaken)
{
    // In this style the child process runs the test again from its start instead of continuing
    // from a fork, so it has its own loader thread and adds the request itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 20 bytes are fewer than the 56 of a header. Reading ahead does not end the process; the
    // create call that takes the data does.
    WriteLoose(Work(), "SMD/0005.smd", TestBytes(20, 5));
    g_pOM->AddRequest(QXKIND_BGM, 5, 1);
    EXPECT_EXIT((void)g_pOM->CreateBGMObj(5, 1), ::testing::ExitedWithCode(1), "\\[SMD.0005.smd\\] Loading Failed!!");
}

}  // namespace
