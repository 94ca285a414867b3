// One load request of the object manager: a mode asks for a resource ahead of use, the loader
// thread prepares it, and the kind's next create call of that number takes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXMediaObj.h"

class CImage;

// The kind of an image request: a picture read by the loader thread for the texture kind.
constexpr int32_t QXKIND_IMAGE = 1;

enum QXResState : int32_t {
    QXRES_QUEUED = 0,   // added, not yet served
    QXRES_LOADING = 2,  // being read by the loader thread
    QXRES_READY = 3,    // served: its create call may take it
    QXRES_TAKEN = 4,    // taken by a create call; the loader thread removes it
};

// What the loader thread read for a music request: the file's header and sample data, handed to
// the music slot table by the create call that takes the request (the table is the game thread's).
struct QXSoundData {
    uint32_t nHeader1 = 0;
    uint32_t nHeader2 = 0;
    uint8_t Header[QX_SOUND_HEADER_BLOCK] = {};
    std::vector<uint8_t> Data;
};

struct QXResInfo {
    uint32_t nID = 0;  // the handle AddRequest gave, never 0 and never repeated
    int32_t nKind = 0;
    int32_t nNumber = 0;
    int32_t nParam = 0;
    // Written by both threads; the request mutex guards the rest of the record.
    std::atomic<int32_t> nState{QXRES_QUEUED};
    std::unique_ptr<CImage> pImage;       // the picture of an image request
    std::unique_ptr<QXSoundData> pSound;  // the file of a music request
    // A failure on the loader thread, raised on the game thread by the call that takes or polls it.
    std::exception_ptr pError;
    std::string strCritical;  // a critical error's text, shown by that call

    QXResInfo(uint32_t a_nID, int32_t a_nKind, int32_t a_nNumber, int32_t a_nParam);
    ~QXResInfo();
};

// What a create call takes from a request: the number and parameter to load with and what the
// loader thread prepared. The request itself stays with the manager.
struct QXResTicket {
    int32_t nNumber = 0;
    int32_t nParam = 0;
    std::unique_ptr<CImage> pImage;
    std::unique_ptr<QXSoundData> pSound;

    QXResTicket();
    ~QXResTicket();
    QXResTicket(QXResTicket&&) noexcept;
    QXResTicket& operator=(QXResTicket&&) noexcept;
};
