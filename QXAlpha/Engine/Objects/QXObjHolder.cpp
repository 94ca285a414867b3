/*
 * Gives each record type its QXReleaseObj overload, so that a holder reaches the right table by
 * type alone.
 */
#include "QXAlpha/Engine/Objects/QXObjHolder.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"

// Kind is pasted into the method name: Texture makes the call ReleaseTextureObj.
#define QX_DEFINE_RELEASE_OBJ(Record, Kind)    \
    void QXReleaseObj(Record* a_pObj)          \
    {                                          \
        if (g_pOM != nullptr)                  \
            g_pOM->Release##Kind##Obj(a_pObj); \
    }

QX_DEFINE_RELEASE_OBJ(QXTextureObj, Texture)
QX_DEFINE_RELEASE_OBJ(QXSndObj, Snd)
QX_DEFINE_RELEASE_OBJ(QXBGMObj, BGM)
QX_DEFINE_RELEASE_OBJ(QXVocObj, Voc)
QX_DEFINE_RELEASE_OBJ(QXMovObj, Mov)
QX_DEFINE_RELEASE_OBJ(QXBrushObj, Brush)
QX_DEFINE_RELEASE_OBJ(QXBgrObj, Bgr)
QX_DEFINE_RELEASE_OBJ(QXFontObj, Font)
QX_DEFINE_RELEASE_OBJ(QXBoneAnimObj, BoneAnim)
QX_DEFINE_RELEASE_OBJ(QXObs3Obj, Obs3)
