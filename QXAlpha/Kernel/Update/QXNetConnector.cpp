/*
 * Opens a TCP connection, polls it until it leaves the connecting state, and stores each success
 * as a heap record in a list of untyped pointers that the destructor empties.
 */
#include "QXAlpha/Kernel/Update/QXNetConnector.h"

#include "platform/win32/Win32Time.h"
#include "platform/wirlo/TConnection.h"

#include <memory>

struct QXNetConnector::Record {
    int nTag;
    std::unique_ptr<TConnection> pConnection;
};

namespace {
constexpr uint32_t kPollMs = 200;
}

QXNetConnector::QXNetConnector(QXGameObj2* a_pParent, int a_ID) : QXGameObj2(a_pParent, a_ID) {}

QXNetConnector::~QXNetConnector()
{
    // The list holds raw pointers, so each record is deleted through its real type first; its
    // unique_ptr then deletes the connection.
    POSITION pos = m_Connections.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<Record*>(m_Connections.GetNext(pos));
    m_Connections.RemoveAll();
}

int QXNetConnector::Connect(uint32_t a_nAddress, uint16_t a_nPort, int a_nTag)
{
    auto pConnection = std::make_unique<TConnection>();
    if (!pConnection->Open(a_nAddress, a_nPort))
        return 0;
    // At most 50 polls of 200 ms, about 10 seconds; a failed attempt leaves the loop early and is
    // refused by the next test.
    for (int i = 0; i < CONNECT_POLLS && pConnection->GetState() == TConnection::STATE_CONNECTING; ++i)
        Sleep(kPollMs);
    if (pConnection->GetState() != TConnection::STATE_CONNECTED)
        return 0;
    m_Connections.AddTail(new Record{a_nTag, std::move(pConnection)});
    return 1;
}
