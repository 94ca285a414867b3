// Owns the object behind one of the game's global pointers (gOrvel, g_pWindowSystem, ...) and keeps
// the pointer in step with it, so that start-up and shut-down are one line per subsystem:
//     g_SoundOwner.Reset(NewSoundSystem());   ...   g_SoundOwner.Reset();
// The global is cleared before the old object is deleted: nothing reaches a dying object through it.
#pragma once

#include <memory>

template <class T>
class QXGlobalOwner {
public:
    explicit QXGlobalOwner(T*& a_rGlobal) : m_rGlobal(a_rGlobal) {}
    ~QXGlobalOwner() { Reset(); }
    QXGlobalOwner(const QXGlobalOwner&) = delete;
    QXGlobalOwner& operator=(const QXGlobalOwner&) = delete;

    // Deletes the object owned so far and points the global at a_pObject (null when there is none).
    void Reset(std::unique_ptr<T> a_pObject = nullptr)
    {
        m_rGlobal = nullptr;
        m_pObject = std::move(a_pObject);
        m_rGlobal = m_pObject.get();
    }
    T* Get() const { return m_pObject.get(); }

private:
    T*& m_rGlobal;
    std::unique_ptr<T> m_pObject;
};
