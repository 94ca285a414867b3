// A game object that opens TCP connections and keeps them, each with the caller's tag, until it
// is deleted.
#pragma once

#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"

#include <cstdint>

class TConnection;

class QXNetConnector : public QXGameObj2 {
public:
    // How long Connect waits for a connection to be made, in polls of 200 ms.
    static constexpr int CONNECT_POLLS = 50;

    QXNetConnector(QXGameObj2* a_pParent, int a_ID);
    ~QXNetConnector() override;

    void Process() override {}
    // Address and port in network byte order. 1 when connected (the connection is kept), else 0.
    // Blocks the caller while connecting, at most CONNECT_POLLS polls.
    int Connect(uint32_t a_nAddress, uint16_t a_nPort, int a_nTag);

    int GetConnectionCount() const { return m_Connections.GetCount(); }

private:
    struct Record;
    QXPtrList m_Connections;  // of Record
};
