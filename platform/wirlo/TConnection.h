// A TCP connection opened without blocking. The address and the port are in network byte order,
// as the game passes them. The state word follows the attempt: 1 while connecting, 3 once
// connected, 0 when closed or failed.
#pragma once

#include <cstdint>

class TConnection {
public:
    static constexpr int STATE_CLOSED = 0;
    static constexpr int STATE_CONNECTING = 1;
    static constexpr int STATE_CONNECTED = 3;

    TConnection() = default;
    ~TConnection();
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Starts connecting to an IPv4 address; false when the attempt could not start.
    bool Open(uint32_t a_nAddressNet, uint16_t a_nPortNet);
    void Close();
    // The state after looking at the socket once, without waiting.
    int GetState();

private:
    int m_nSocket = -1;
    int m_nState = STATE_CLOSED;
};
