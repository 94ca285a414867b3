// What sprites and models tell the visual object that owns them: the events of the act they play.
// The sprite's events come as their code and 20 parameter bytes; a_bStart is 1 for an act's start
// events and 0 for its timed events. A listener returns 1 when it handled the event.
#pragma once

#include <cstdint>

class QXObsListener {
public:
    virtual ~QXObsListener() = default;
    virtual int32_t OnActEvent(const void* /*a_pEvent*/, int32_t /*a_bStart*/) { return 0; }
    virtual int32_t OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart) = 0;
};
