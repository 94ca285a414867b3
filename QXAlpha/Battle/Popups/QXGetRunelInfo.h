// The window of the element bonuses won by a victory: seven right-aligned numbers, one per element,
// 24 pixels apart, in screen 245 at the bottom-left of the screen moved by the top-right offset.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXWindow.h"

class QXVFont2Obj;

class QXGetRunelInfo : public QXWindow {
public:
    QXGetRunelInfo(const int32_t a_Values[7], QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);

    // The last number made (element 6); the numbers are children of the visual container.
    QXVFont2Obj* GetLastNumber() const { return m_pNumber; }

protected:
    QXVFont2Obj* m_pNumber = nullptr;
};
