// FT_BUFFER handles: Cfopen hands out a reserved buffer first, and the file calls go to the
// preloader that gave it.
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFileHook.h"
#include "tests/support/FileLayerTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A preloader with one loaded buffer reserved under one name.
class FakePreloader : public ORVPreloadHook {
public:
    FakePreloader(const std::string& a_strName, std::vector<std::uint8_t> a_Buffer) : m_Buffer(std::move(a_Buffer))
    {
        std::memset(&m_Handle, 0, sizeof(m_Handle));
        m_Handle.Type = FT_BUFFER;
        // The index of the last byte, not the size: 20 bytes give 19. The buffer must not be
        // empty, or the index would wrap.
        m_Handle.nLast = static_cast<std::uint32_t>(m_Buffer.size() - 1);
        // The handle leads back to this object through pInfo and pOwner. Both are addresses inside
        // or of this object, so it must stay where it was built and outlive its handle.
        m_Request.pOwner = this;
        m_Handle.pInfo = &m_Request;
        // The memset above left the last byte zero, so a name cut to fit is still terminated.
        std::strncpy(m_Handle.szName, a_strName.c_str(), sizeof(m_Handle.szName) - 1);
    }

    CFILE* OpenReserved(const char* a_szName) override
    {
        // Each matching open returns the same handle, so two opens share one cursor.
        return std::strcmp(a_szName, m_Handle.szName) == 0 ? &m_Handle : nullptr;
    }
    std::uint32_t Read(CFILE*, void* a_pDest, std::uint32_t a_nSize) override
    {
        // All or nothing: at cursor 8 of 20, a request for 13 would get 0. The 12 bytes that
        // FileCallsGoToThePreloader expects there mean that Cfread cuts the request to what is
        // left first.
        if (m_nCursor + a_nSize > m_Buffer.size())
            return 0;
        std::memcpy(a_pDest, m_Buffer.data() + m_nCursor, a_nSize);
        m_nCursor += a_nSize;
        return a_nSize;
    }
    int Seek(CFILE*, std::int32_t a_nOffset, int a_nMode) override
    {
        const std::int64_t nBase = a_nMode == 0   ? 0
                                   : a_nMode == 1 ? m_nCursor
                                                  : static_cast<std::int64_t>(m_Buffer.size());
        const std::int64_t nTarget = nBase + a_nOffset;
        // The end itself is a valid target. A refused seek leaves the cursor where it was, and a
        // good one returns the offset it was given.
        if (nTarget < 0 || nTarget > static_cast<std::int64_t>(m_Buffer.size()))
            return -1;
        m_nCursor = static_cast<size_t>(nTarget);
        return a_nOffset;
    }
    std::uint32_t Tell(CFILE*) override { return static_cast<std::uint32_t>(m_nCursor); }
    void Close(CFILE*) override { ++m_nClosed; }

    LOADINFO m_Request;
    CFILE m_Handle;
    std::vector<std::uint8_t> m_Buffer;
    size_t m_nCursor = 0;
    int m_nClosed = 0;
};

class BufferHandleTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        ORVSetPreloadHook(&m_Preloader);
    }
    void TearDown() override
    {
        // The hook is taken out before m_Preloader is destroyed, so that no later open reaches a
        // dead object.
        ORVSetPreloadHook(nullptr);
        FileLayerTest::TearDown();
    }
    FakePreloader m_Preloader{"Map\\0001.wrd", TestBytes(20, 3)};
};

}  // namespace

TEST_F(BufferHandleTest, ReservedNameGetsTheBufferHandle)
{
    // The reserved name is on disk as well, so an open that passed the preloader by would succeed
    // and show only in the handle's address and the count of opened streams.
    WriteLoose(Work(), "Map/0001.wrd", TextBytes("on disk"));
    WriteLoose(Work(), "Map/0002.wrd", TextBytes("unreserved"));
    const std::uint32_t nOpened = Opened;

    CFILE* pFile = Cfopen("Map\\0001.wrd", "rb");
    EXPECT_EQ(pFile, &m_Preloader.m_Handle);
    EXPECT_EQ(Cfopen("Map\\0001.wrd", "rb"), pFile);
    EXPECT_EQ(Opened.load(), nOpened);  // no stream was opened

    // Names are compared exactly; others open as usual.
    CFILE* pOther = Cfopen("map\\0001.wrd", "rb");
    // The lower-case name still finds the file on disk, so it is the exact comparison, not a
    // missing file, that gives a stream here.
    EXPECT_EQ(pOther->Type, FT_FILE);
    Cfclose(pOther);
    CFILE* pUnreserved = Cfopen("Map\\0002.wrd", "rb");
    EXPECT_EQ(ReadAll(pUnreserved), TextBytes("unreserved"));
    Cfclose(pUnreserved);
}

TEST_F(BufferHandleTest, AskingWhetherAPreloadedFileExistsLeavesItsBufferAlone)
{
    // Fault mended: the slot lists opened each file a save names to tell whether it is there, and
    // the close of a preloaded one gave its buffer back.
    WriteLoose(Work(), "Map/0001.wrd", TextBytes("on disk"));
    const std::uint32_t nOpened = Opened;
    EXPECT_EQ(Cfexist("Map\\0001.wrd"), 1);
    EXPECT_EQ(m_Preloader.m_nClosed, 0);
    EXPECT_EQ(Opened.load(), nOpened);
    EXPECT_EQ(Cfopen("Map\\0001.wrd", "rb"), &m_Preloader.m_Handle);
}

TEST_F(BufferHandleTest, FileCallsGoToThePreloader)
{
    const auto content = TestBytes(20, 3);
    CFILE* pFile = Cfopen("Map\\0001.wrd", "rb");
    // The calls reach the preloader that gave the handle, whichever is installed now.
    FakePreloader other{"Map\\0001.wrd", TestBytes(20, 4)};
    // The same name with other bytes: a call sent to the wrong preloader would show in the bytes,
    // the cursor or the count of closes.
    ORVSetPreloadHook(&other);
    std::uint8_t bytes[20];
    // The result counts bytes, not records: 2 records of 4 give 8.
    EXPECT_EQ(Cfread(bytes, 4, 2, pFile), 8u);
    EXPECT_EQ(std::memcmp(bytes, content.data(), 8), 0);
    EXPECT_EQ(Cftell(pFile), 8u);
    EXPECT_EQ(Cfread(bytes, 1, 13, pFile), 12u);  // the bytes left, as on a stream
    // From the end, 20 - 4 = 16. The next seek, to 21, is refused and leaves the position at 16. A
    // buffer handle returns the offset here, where a stream handle returns 0.
    EXPECT_EQ(Cfseek(pFile, -4, 2), -4);
    EXPECT_EQ(Cfseek(pFile, 1, 2), -1);
    EXPECT_EQ(Cftell(pFile), 16u);
    EXPECT_EQ(Cfeof(pFile), 0);
    EXPECT_EQ(Cfseek(pFile, 0, 2), 0);
    EXPECT_NE(Cfeof(pFile), 0);
    Cfclose(pFile);
    EXPECT_EQ(m_Preloader.m_nClosed, 1);
    EXPECT_EQ(other.m_nClosed, 0);
    EXPECT_EQ(other.m_nCursor, 0u);
    // other is a local that is gone before TearDown runs, so the hook must not keep pointing to
    // it.
    ORVSetPreloadHook(nullptr);
}

TEST_F(BufferHandleTest, WritesThrow)
{
    CFILE* pFile = Cfopen("Map\\0001.wrd", "rb");
    std::uint8_t bytes[4] = {};
    const std::function<void()> calls[] = {
        [&] { Cfwrite(bytes, 1, 4, pFile); },
        [&] { CfwriteEnc(bytes, 1, 4, pFile); },
    };
    for (const auto& call : calls) {
        const auto messages = SystemErrorMessages(call);
        // Each write reports two messages; only the text of the second is fixed here.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], "Not a stream handle");
    }
    Cfclose(pFile);
}
