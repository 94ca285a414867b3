// The expression text of the assertion a call raises, or "" when it raises none.
#pragma once

#include "platform/pivrel/Exception.h"

#include <string>

template <class F>
std::string FailedAssertion(F&& a_Call)
{
    try {
        a_Call();
    } catch (const AssertionFailedException& e) {
        return e.GetExpression();
    }
    return "";
}
