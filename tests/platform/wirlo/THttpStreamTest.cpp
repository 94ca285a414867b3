/*
 * Runs the HTTP stream against a local server and checks what a caller sees of it: the data, the
 * stated length and the error code. A reply is set for a path first, then the stream is opened,
 * drained and asked for its state. Some tests open the same stream several times, so each Open has
 * to replace the outcome of the one before.
 */
#include "platform/wirlo/THttpStream.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

namespace {

// The letter depends on the position, so blocks that change places alter the text: position 0
// gives 'a', 1 gives 'h', and 26 gives 'b' because i / 26 shifts each row by one.
std::string Body(size_t a_nSize)
{
    std::string strBody(a_nSize, '\0');
    for (size_t i = 0; i < a_nSize; ++i)
        strBody[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return strBody;
}

// The stream turns false at a complete end as well as on a failure, so callers check !stream
// afterwards to tell the two apart. a_nBlock must not exceed the 4096 bytes of the buffer.
std::string ReadToEnd(THttpStream& a_Stream, int a_nBlock)
{
    std::string strData;
    char buffer[4096];
    while (a_Stream) {
        const int n = a_Stream.Read(buffer, a_nBlock);
        strData.append(buffer, static_cast<size_t>(n));
    }
    return strData;
}

}  // namespace

TEST(THttpStream, ReadsABodyWithAndWithoutAStatedLength)
{
    LocalHttpServer server;
    const std::string strBody = Body(70000);
    server.Set("/stated.dat", {200, strBody, true, -1});
    server.Set("/unstated.dat", {200, strBody, false, -1});
    for (const auto& [szPath, nLength] : {std::pair{"/stated.dat", 70000L}, std::pair{"/unstated.dat", -1L}}) {
        SCOPED_TRACE(szPath);
        THttpStream stream;
        const std::string strServer = server.Url();
        ASSERT_TRUE(stream.Open({strServer.c_str(), 1, szPath}, -1, htons(80)));
        EXPECT_TRUE(stream.IsResponseFound());
        EXPECT_FALSE(!stream);
        EXPECT_EQ(stream.GetContentLength(), nLength);
        EXPECT_EQ(ReadToEnd(stream, 512), strBody);
        EXPECT_FALSE(!stream) << "a complete body is no error";
        EXPECT_EQ(stream.Read(nullptr, 0), 0);
    }
}

TEST(THttpStream, PortArgumentServesWhenTheServerNamesNone)
{
    LocalHttpServer server;
    server.Set("/a", {200, "port", true, -1});
    THttpStream stream;
    ASSERT_TRUE(stream.Open({"http://127.0.0.1", 1, "/a"}, -1, htons(server.Port())));
    EXPECT_EQ(ReadToEnd(stream, 100), "port");
    // A port in the server text wins over the argument.
    const std::string strServer = server.Url();
    // Nothing listens on port 1, so this would fail if the argument won. The path also lacks its
    // leading slash and still reaches "/a".
    ASSERT_TRUE(stream.Open({strServer.c_str(), 1, "a"}, -1, htons(1)));
    EXPECT_EQ(ReadToEnd(stream, 100), "port");
}

TEST(THttpStream, FailuresAreReportedNotTaken)
{
    LocalHttpServer server;
    // The reply states 1000 bytes but carries 500.
    server.Set("/short", {200, Body(500), true, 1000});
    const std::string strServer = server.Url();

    THttpStream stream;
    EXPECT_FALSE(stream.Open({strServer.c_str(), 1, "/missing"}, -1, htons(80)));
    EXPECT_TRUE(!stream);
    EXPECT_EQ(stream.GetError(), 404);
    EXPECT_FALSE(stream.IsResponseFound());

    // A body that ends before its stated length is a failed transfer, not an end.
    ASSERT_TRUE(stream.Open({strServer.c_str(), 1, "/short"}, -1, htons(80)));
    // The bytes that did arrive are handed over before the failure shows, so received data alone
    // does not prove success.
    EXPECT_EQ(ReadToEnd(stream, 512).size(), 500u);
    EXPECT_TRUE(!stream);
    EXPECT_EQ(stream.GetError(), THttpStream::ERROR_TRANSFER);

    struct Case {
        THttpRequest request;
        int nError;
    };
    const Case cases[] = {
        {{nullptr, 1, "/a"}, THttpStream::ERROR_BAD_REQUEST},
        {{strServer.c_str(), 1, nullptr}, THttpStream::ERROR_BAD_REQUEST},
        {{strServer.c_str(), 2, "/a"}, THttpStream::ERROR_BAD_REQUEST},
        // Only http and https are spoken.
        {{"file://", 1, "/etc/hostname"}, THttpStream::ERROR_TRANSFER},
        // Nobody listens on port 1 of this machine.
        {{"http://127.0.0.1:1", 1, "/a"}, THttpStream::ERROR_TRANSFER},
    };
    // The stream still holds the transfer error from "/short", so the first case also shows that a
    // refused request replaces the old code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nError);
        EXPECT_FALSE(stream.Open(c.request, -1, htons(80)));
        EXPECT_EQ(stream.GetError(), c.nError);
        EXPECT_FALSE(static_cast<bool>(stream));
    }
}

TEST(THttpStream, ReadOnAClosedStreamIsAnError)
{
    THttpStream stream;
    char c;
    EXPECT_EQ(stream.Read(&c, 1), 0);
    EXPECT_EQ(stream.GetError(), THttpStream::ERROR_CLOSED);
}
