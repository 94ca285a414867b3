// One hold of an object manager record, a create call's result, given back to g_pOM with the
// kind's release call when the holder goes: a holder member or local keeps its record through
// whatever throws after the create. Move-only; null is the holder of nothing.
//
// Sprite sets are not held so: a sprite holds and gives back its set act by act (ReleaseObs2Obj).
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

struct QXTextureObj;
struct QXSndObj;
struct QXBGMObj;
struct QXVocObj;
struct QXMovObj;
struct QXBrushObj;
struct QXBgrObj;
struct QXFontObj;
struct QXBoneAnimObj;
struct QXObs3Obj;

// The kind's release call on g_pOM. Nothing once the manager is gone: its end frees what is left.
void QXReleaseObj(QXTextureObj* a_pObj);
void QXReleaseObj(QXSndObj* a_pObj);
void QXReleaseObj(QXBGMObj* a_pObj);
void QXReleaseObj(QXVocObj* a_pObj);
void QXReleaseObj(QXMovObj* a_pObj);
void QXReleaseObj(QXBrushObj* a_pObj);
void QXReleaseObj(QXBgrObj* a_pObj);
void QXReleaseObj(QXFontObj* a_pObj);
void QXReleaseObj(QXBoneAnimObj* a_pObj);
void QXReleaseObj(QXObs3Obj* a_pObj);

template <class T>
class QXObjHolder {
public:
    QXObjHolder() = default;
    // The record type itself only: a music record is a sound record by layout but goes back to
    // its own table.
    template <class U>
    requires std::same_as<U, T>
    explicit QXObjHolder(U* a_pObj) : m_pObj(a_pObj) {}
    QXObjHolder(QXObjHolder&& a_Other) noexcept : m_pObj(std::exchange(a_Other.m_pObj, nullptr)) {}
    QXObjHolder& operator=(QXObjHolder&& a_Other)
    {
        if (this != &a_Other) {
            reset();
            m_pObj = std::exchange(a_Other.m_pObj, nullptr);
        }
        return *this;
    }
    QXObjHolder(const QXObjHolder&) = delete;
    QXObjHolder& operator=(const QXObjHolder&) = delete;
    ~QXObjHolder() { reset(); }

    T* get() const { return m_pObj; }
    T* operator->() const { return m_pObj; }
    T& operator*() const { return *m_pObj; }
    explicit operator bool() const { return m_pObj != nullptr; }
    bool operator==(std::nullptr_t) const { return m_pObj == nullptr; }

    // The record, no longer given back here.
    [[nodiscard]] T* release() { return std::exchange(m_pObj, nullptr); }

    // Gives the record back now; the holder then holds nothing.
    void reset()
    {
        if (T* pObj = std::exchange(m_pObj, nullptr))
            QXReleaseObj(pObj);
    }

private:
    T* m_pObj = nullptr;
};
