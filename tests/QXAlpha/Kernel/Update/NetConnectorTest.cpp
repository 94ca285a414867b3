#include "QXAlpha/Kernel/Update/QXNetConnector.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

TEST(QXNetConnector, KeepsConnectionsThatWereMade)
{
    LocalHttpServer server;
    QXGameObj2 root(nullptr, 0);
    auto* pConnector = new QXNetConnector(&root, 5);
    EXPECT_EQ(pConnector->Connect(htonl(INADDR_LOOPBACK), htons(server.Port()), 7), 1);
    EXPECT_EQ(pConnector->Connect(htonl(INADDR_LOOPBACK), htons(server.Port()), 8), 1);
    EXPECT_EQ(pConnector->GetConnectionCount(), 2);
    // Nobody listens on port 1 of this machine.
    EXPECT_EQ(pConnector->Connect(htonl(INADDR_LOOPBACK), htons(1), 9), 0);
    EXPECT_EQ(pConnector->GetConnectionCount(), 2);
    // The parent deletes the connector with its connections (the leak checker watches).
}
