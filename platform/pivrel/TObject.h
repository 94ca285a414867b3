// Run-time class information of the engine's and the driver's classes.
#pragma once

// One static record per class: its name and its base class's record (null for the root).
struct TClassInfo {
    const char* m_szName;
    const TClassInfo* m_pBase;
};

class TObject {
public:
    static const TClassInfo ClassInfo;

    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    virtual const char* GetClassNameA() const;
    virtual const TClassInfo* GetBaseClass() const;
    virtual bool IsKindOf(const TClassInfo* a_pClass) const;
    virtual const TClassInfo* GetClass() const;

    // True when a_pClass is a_pOther or derives from it.
    static bool IsKindOf(const TClassInfo* a_pClass, const TClassInfo* a_pOther);
};

// Declares and defines the four class queries of a class derived from TObject.
#define DECLARE_TCLASSINFO()                                 \
public:                                                      \
    static const TClassInfo ClassInfo;                       \
    const char* GetClassNameA() const override               \
    {                                                        \
        return ClassInfo.m_szName;                           \
    }                                                        \
    const TClassInfo* GetBaseClass() const override          \
    {                                                        \
        return ClassInfo.m_pBase;                            \
    }                                                        \
    bool IsKindOf(const TClassInfo* a_pClass) const override \
    {                                                        \
        return TObject::IsKindOf(&ClassInfo, a_pClass);      \
    }                                                        \
    const TClassInfo* GetClass() const override              \
    {                                                        \
        return &ClassInfo;                                   \
    }                                                        \
    using TObject::IsKindOf

#define IMPLEMENT_TCLASSINFO(Class, Base) const TClassInfo Class::ClassInfo = {#Class, &Base::ClassInfo}
