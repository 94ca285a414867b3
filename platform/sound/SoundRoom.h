// The sound environment of the 3-D samples: one EFX auxiliary slot that every 3-D sample sends
// to, holding the reverb preset of the room type, or nothing for room 0 or without EFX.
#pragma once

#include "platform/sound/Mss.h"

class SoundRoom {
public:
    // Needs the device's context current. False (and a room that does nothing) without EFX.
    bool Create(void* a_pDevice);
    void Destroy();
    // The environment number of the classic reverb presets; unknown numbers are dry.
    void SetType(S32 a_nRoomType);
    S32 GetType() const { return m_nType; }
    // Connects a source's first send to the room (nothing without EFX).
    void Attach(unsigned a_nSource) const;

private:
    unsigned m_nSlot = 0;
    unsigned m_nEffect = 0;
    bool m_bEfx = false;
    S32 m_nType = 0;
};
