#include "platform/wirlo/TConnection.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

namespace {

// The state once it has left "connecting" (still "connecting" when it never did).
int SettledState(TConnection& a_Connection)
{
    int nState = TConnection::STATE_CONNECTING;
    WaitFor([&] {
        nState = a_Connection.GetState();
        return nState != TConnection::STATE_CONNECTING;
    });
    return nState;
}

}  // namespace

TEST(TConnection, ConnectsToAListenerAndFailsWithoutOne)
{
    LocalHttpServer server;
    TConnection connection;
    ASSERT_TRUE(connection.Open(htonl(INADDR_LOOPBACK), htons(server.Port())));
    EXPECT_EQ(SettledState(connection), TConnection::STATE_CONNECTED);
    connection.Close();
    EXPECT_EQ(connection.GetState(), TConnection::STATE_CLOSED);

    // Port 1 of this machine has no listener: the attempt ends closed, never connected.
    if (connection.Open(htonl(INADDR_LOOPBACK), htons(1))) {
        EXPECT_EQ(SettledState(connection), TConnection::STATE_CLOSED);
    } else {
        EXPECT_EQ(connection.GetState(), TConnection::STATE_CLOSED);
    }
}
