#include "platform/wirlo/TConnection.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <thread>

namespace {

// The state once it has left "connecting", polling for at most two seconds.
int SettledState(TConnection& a_Connection)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int nState = a_Connection.GetState();
    while (nState == TConnection::STATE_CONNECTING && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        nState = a_Connection.GetState();
    }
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
