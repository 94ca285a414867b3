// The things on a field map that the player can walk up to and that the field dealer keeps in its
// list of active objects, found by the object id of their record in the field file: treasure boxes
// here, wandering characters in QXFActiveChr.h. The dealer writes each one's distance to the
// player.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"

class QXVObs3CountObj;

constexpr int QXOID_FBOXOBJ = 360;
constexpr int QXOID_FNPC = 362;

class QXFActiveObjBase : public QXRuleObject {
public:
    // Far away until the dealer first measures it.
    QXFActiveObjBase(int32_t a_nObjID, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
        : QXRuleObject(a_pDealer, a_pParent, a_ID), m_nObjID(a_nObjID), m_fPlayerDist(100000.0f)
    {}

    int32_t m_nObjID;
    float m_fPlayerDist;
};

// A treasure box: its model repeating act 0 without end.
class QXFActiveObj : public QXFActiveObjBase {
public:
    QXFActiveObj(int32_t a_nObjID, int32_t a_nModel, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXFActiveObj() override;

    // Position and rotation (order Z, X, Y) of the box; the tree is transformed.
    void Place(float a_fX, float a_fY, float a_fZ, float a_fRX, float a_fRY, float a_fRZ);

    std::unique_ptr<QXVObs3CountObj> m_pVObj;  // a child of the visual container, owned by the box
};
