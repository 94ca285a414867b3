/*
 * Shows a number by writing it as decimal text and adding one list item per character, so 407 uses
 * the screens of 4, 0 and 7 in that order.
 */
#include "QXAlpha/Engine/UI/QXWNumber.h"

#include <cstdio>
#include <cstring>

#include "platform/pivrel/Exception.h"

QXWNumber::QXWNumber(const int32_t* a_pDigitScreens, int32_t a_nScreen, int32_t a_nX, int32_t a_nY,
                     QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWList(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID), m_nNumber(0)
{
    // Copies all ten entries, so the caller's table need not outlive this call.
    std::memcpy(m_nDigitScreen, a_pDigitScreens, sizeof(m_nDigitScreen));
    TransformTree();
}

void QXWNumber::SetNumber(int32_t a_nNumber)
{
    ClearNumber();
    // Ten decimal digits at most; a 32-bit number can only break the lower bound.
    if (a_nNumber < 0)
        RaiseAssertionFailedException("a_nNumber >= 0 && a_nNumber < 10000000000", __FILE__, __LINE__);
    // The longest value, 2147483647, needs 11 bytes with its terminator.
    char text[16];
    const int nLength = std::snprintf(text, sizeof(text), "%d", a_nNumber);
    ASSERT(nLength > 0);
    for (int i = 0; i < nLength; ++i)
        AddItem(m_nDigitScreen[text[i] - '0'], -1, -1, QX_NUMBER_DIGIT_TYPE, 0);
    m_nNumber = a_nNumber;
}
