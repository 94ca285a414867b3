/*
 * Opens a TCP connection without ever waiting for it. Open starts the attempt and leaves the state
 * at connecting or connected; GetState, called again and again, moves a connecting socket on to
 * connected or closed. Close resets socket and state together, so it can be called twice.
 */
#include "platform/wirlo/TConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TConnection::~TConnection()
{
    Close();
}

bool TConnection::Open(uint32_t a_nAddressNet, uint16_t a_nPortNet)
{
    Close();
    m_nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_nSocket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = a_nAddressNet;
    address.sin_port = a_nPortNet;
    if (::connect(m_nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        m_nState = STATE_CONNECTED;
        return true;
    }
    if (errno != EINPROGRESS) {
        Close();
        return false;
    }
    m_nState = STATE_CONNECTING;
    return true;
}

void TConnection::Close()
{
    if (m_nSocket >= 0)
        ::close(m_nSocket);
    m_nSocket = -1;
    m_nState = STATE_CLOSED;
}

int TConnection::GetState()
{
    if (m_nState != STATE_CONNECTING)
        return m_nState;
    pollfd entry{m_nSocket, POLLOUT, 0};
    if (::poll(&entry, 1, 0) == 0)
        return m_nState;  // still connecting
    // Writable alone doesn't mean connected: a refused attempt wakes the poll too, and SO_ERROR
    // holds the attempt's real outcome.
    int nError = 0;
    socklen_t nLength = sizeof nError;
    if (::getsockopt(m_nSocket, SOL_SOCKET, SO_ERROR, &nError, &nLength) == 0 && nError == 0)
        m_nState = STATE_CONNECTED;
    else
        Close();
    return m_nState;
}
