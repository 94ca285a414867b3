/*
 * Answers class queries by following the m_pBase links from a class's record up to the root.
 */
#include "platform/pivrel/TObject.h"

const TClassInfo TObject::ClassInfo = {"TObject", nullptr};

const char* TObject::GetClassNameA() const
{
    return ClassInfo.m_szName;
}

const TClassInfo* TObject::GetBaseClass() const
{
    return ClassInfo.m_pBase;
}

bool TObject::IsKindOf(const TClassInfo* a_pClass) const
{
    return IsKindOf(&ClassInfo, a_pClass);
}

const TClassInfo* TObject::GetClass() const
{
    return &ClassInfo;
}

bool TObject::IsKindOf(const TClassInfo* a_pClass, const TClassInfo* a_pOther)
{
    for (const TClassInfo* p = a_pClass; p != nullptr; p = p->m_pBase) {
        // Records are compared by address, not by name, and a class counts as its own kind.
        if (p == a_pOther)
            return true;
    }
    return false;
}
