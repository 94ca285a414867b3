// A reference to a tree object that may delete itself (the one-shot sounds do, from their own
// Process), and the wrapper that makes an object kind able to hand such references out.
//
// A reference stays set until Reset, whether or not its object still lives: comparing it with
// NULL says whether one was taken, Get says whether the object is still there.
#pragma once

#include <cstddef>
#include <memory>

template <class T>
class QXWeakRef {
public:
    QXWeakRef() = default;
    QXWeakRef(T* a_pObj, std::weak_ptr<const void> a_Alive) : m_pObj(a_pObj), m_Alive(std::move(a_Alive)) {}
    // A reference to an object of a derived kind, held as its base.
    template <class U>
    QXWeakRef(const QXWeakRef<U>& a_rOther) : m_pObj(a_rOther.m_pObj), m_Alive(a_rOther.m_Alive)
    {}

    // The object while it lives, else null.
    T* Get() const { return m_Alive.expired() ? nullptr : m_pObj; }
    void Reset()
    {
        m_pObj = nullptr;
        m_Alive.reset();
    }

    bool operator==(std::nullptr_t) const { return m_pObj == nullptr; }

private:
    template <class U>
    friend class QXWeakRef;

    T* m_pObj = nullptr;
    std::weak_ptr<const void> m_Alive;
};

// Kind whose references read null once it is being deleted, before its kind's destructor runs.
template <class Kind>
class QXWatched : public Kind {
public:
    using Kind::Kind;

    QXWeakRef<Kind> GetWeakRef() { return QXWeakRef<Kind>(this, m_pAlive); }

private:
    std::shared_ptr<const void> m_pAlive = std::make_shared<char>(0);
};
