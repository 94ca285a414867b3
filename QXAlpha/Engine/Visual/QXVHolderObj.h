// Keeps ten values for its owner and draws nothing, not even its matrices.
#pragma once

#include <array>
#include <cstdint>

#include "QXAlpha/Engine/Visual/QXVObject.h"

class QXVHolderObj : public QXVObject {
public:
    QXVHolderObj(int32_t a_n0, int32_t a_n1, int32_t a_n2, int32_t a_n3, int32_t a_n4, int32_t a_n5, int32_t a_n6,
                 int32_t a_n7, int32_t a_n8, int32_t a_n9, QXGameObj2* a_pParent, int a_ID)
        : QXVObject(0, 0, 0, a_pParent, a_ID), m_Value{a_n0, a_n1, a_n2, a_n3, a_n4, a_n5, a_n6, a_n7, a_n8, a_n9}
    {}

    void Render() override {}

    std::array<int32_t, 10> m_Value;
};
