// What a positional one-shot sound asks of its parent: the act that the parent's sprite or model
// plays now. The sprite kinds (type ids 333 to 337) and the model kinds (338 to 340) answer it.
#pragma once

#include <cstdint>

constexpr int QXOID_ACT_HOLDER_FIRST = 333;
constexpr int QXOID_ACT_HOLDER_LAST = 340;

class QXActHolder {
public:
    virtual int32_t GetCurrentAct() = 0;

protected:
    ~QXActHolder() = default;
};
