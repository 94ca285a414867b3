// For the source file of one resource kind: the definitions of the kind's seven table operations
// of QXObjManager. QX_DEFINE_OBJ_SLOT_KIND(Snd, QXSndObj) defines InitObjSlotSnd and its family,
// whose table calls FreeSndObj and FreeSndCopy; the record type must be complete there.
#pragma once

#include "QXAlpha/Engine/Objects/QXObjManager.h"

// Gives the object manager one typed slot table per resource kind, though it stores each only as a
// base-class pointer. The macro at the end stamps out a kind's operations. Its init creates the
// table and hands it the kind's two free routines, and the others reach that table through a
// checked downcast and forward to it. Init therefore has to run before any of the other
// operations. The downcast is static, so the record type must be the one the table was made with,
// which holds because the macro passes the same Record to both helpers.
template <class T>
QXObjSlot<T>* QXObjManager::Table(const std::unique_ptr<QXObjSlotBase>& a_pTable, const char* a_szExpr)
{
    // The text comes from the caller so that the failure names the kind's own member, for Obs3
    // "m_pObjSlotObs3 != NULL", and not this parameter. Callers use the result without testing it
    // for null.
    if (a_pTable == nullptr)
        RaiseAssertionFailedException(a_szExpr, __FILE__, __LINE__);
    return static_cast<QXObjSlot<T>*>(a_pTable.get());
}

// The free routines count only on the call that creates the table; a later call drops the ones it
// was given and keeps the first pair.
template <class T>
void QXObjManager::InitTable(std::unique_ptr<QXObjSlotBase>& a_pTable, int32_t a_nKind, int32_t a_nSlot,
                             typename QXObjSlot<T>::FreeRoutine a_pFreeObj,
                             typename QXObjSlot<T>::FreeRoutine a_pFreeCopy)
{
    // The table object is made on first use, in the kind's own source, where its record is known.
    if (a_pTable == nullptr)
        a_pTable = std::make_unique<QXObjSlot<T>>(std::move(a_pFreeObj), std::move(a_pFreeCopy));
    // Destroy frees the arrays but leaves the table object, so a destroyed table can be set up
    // again here, even with another size. Init asserts that no arrays exist, so a second call
    // without Destroy between fails.
    static_cast<QXObjSlot<T>*>(a_pTable.get())->Init(a_nKind, a_nSlot);
}

// Use it once per kind in the whole program and outside any namespace, since it defines non-inline
// members of QXObjManager. The lambdas capture this, so the manager must stay at its address while
// the table lives. With two holders of an Obs3 number, giving back the copy takes the count from 2
// to 1 and runs FreeObs3Copy; giving back the slot's own record then reaches 0 and runs
// FreeObs3Obj.
#define QX_DEFINE_OBJ_SLOT_KIND(Kind, Record)                                                        \
    void QXObjManager::InitObjSlot##Kind(int32_t a_nKind, int32_t a_nSlot)                           \
    {                                                                                                \
        InitTable<Record>(                                                                           \
            m_pObjSlot##Kind, a_nKind, a_nSlot, [this](Record* a_pObj) { Free##Kind##Obj(a_pObj); }, \
            [this](Record* a_pObj) { Free##Kind##Copy(a_pObj); });                                   \
    }                                                                                                \
    QXObjSlot<Record>* QXObjManager::ObjSlot##Kind()                                                 \
    {                                                                                                \
        return Table<Record>(m_pObjSlot##Kind, "m_pObjSlot" #Kind " != NULL");                       \
    }                                                                                                \
    void QXObjManager::DestroyObjSlot##Kind()                                                        \
    {                                                                                                \
        ObjSlot##Kind()->Destroy();                                                                  \
    }                                                                                                \
    void QXObjManager::PutObjSlot##Kind(Record* a_pObj)                                              \
    {                                                                                                \
        ObjSlot##Kind()->PutObjSlot(a_pObj);                                                         \
    }                                                                                                \
    int32_t QXObjManager::GetObjSlot##Kind(int32_t a_nKey)                                           \
    {                                                                                                \
        return ObjSlot##Kind()->GetObjSlot(a_nKey);                                                  \
    }                                                                                                \
    int32_t QXObjManager::GetObjFreeSlot##Kind()                                                     \
    {                                                                                                \
        return ObjSlot##Kind()->GetObjFreeSlot();                                                    \
    }                                                                                                \
    int32_t QXObjManager::IsSharedSlot##Kind(int32_t a_nSlot)                                        \
    {                                                                                                \
        return ObjSlot##Kind()->IsShared(a_nSlot);                                                   \
    }                                                                                                \
    Record* QXObjManager::SlotObj##Kind(int32_t a_nSlot)                                             \
    {                                                                                                \
        return ObjSlot##Kind()->SlotObj(a_nSlot);                                                    \
    }
