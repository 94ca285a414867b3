// A non-negative whole number shown as a row of digit windows: a list whose items come from ten
// digit screen definitions, one per decimal digit, laid out left to right by the list's flow.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXWList.h"

constexpr int32_t QX_NUMBER_DIGITS = 10;
// Type id of every digit item.
constexpr int QX_NUMBER_DIGIT_TYPE = 46;

class QXWNumber : public QXWList {
public:
    // a_pDigitScreens: the screen definitions of the digits 0 to 9.
    QXWNumber(const int32_t* a_pDigitScreens, int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner,
              QXGameObj2* a_pParent, int a_ID);

    void ClearNumber() { ClearItems(); }
    // Rebuilds every digit item; the number must not be negative.
    void SetNumber(int32_t a_nNumber);

    int32_t GetNumber() const { return m_nNumber; }
    int32_t GetDigitScreen(int32_t a_nDigit) const { return m_nDigitScreen[a_nDigit]; }

protected:
    int32_t m_nNumber;
    int32_t m_nDigitScreen[QX_NUMBER_DIGITS];
};
