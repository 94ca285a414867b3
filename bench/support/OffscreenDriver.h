// The Direct3D renderer driver on a game window of its own, for benchmarks that measure work done
// through the real driver (run with SDL_VIDEODRIVER=offscreen).
#pragma once

#include <memory>

#include "orvel/Renderer/ORVEL.h"
#include "platform/d3d7/d3d7.h"
#include "platform/win32/Win32Types.h"

class OffscreenDriver {
public:
    // Throws std::runtime_error when no device, window or renderer object can be made.
    OffscreenDriver(int a_nWidth, int a_nHeight);
    ~OffscreenDriver();
    OffscreenDriver(const OffscreenDriver&) = delete;
    OffscreenDriver& operator=(const OffscreenDriver&) = delete;

    ORVEL* Orvel() const { return m_pOrvel.get(); }
    // The Direct3D device the renderer object draws with.
    IDirect3DDevice7* Device() const;
    // Waits until the driver has done everything asked of it, so that its work is inside the time.
    void Finish() const;

private:
    HWND m_hWnd = nullptr;
    std::unique_ptr<ORVEL> m_pOrvel;
};
