// The game's movie object (g_pMovieSystem). For now only what start-up and shut-down need; the
// movie player joins it later.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/QXObject.h"

class QXMovieSystem : public QXObject {
public:
    QXMovieSystem() = default;
    ~QXMovieSystem() override = default;

    // 1 when the player's sound output is set up.
    virtual int32_t Init();
    // Why Init failed.
    virtual const char* GetLastError();

    int32_t IsStarted() const { return m_bStarted; }

protected:
    int32_t m_bStarted = 0;
};

extern QXMovieSystem* g_pMovieSystem;
