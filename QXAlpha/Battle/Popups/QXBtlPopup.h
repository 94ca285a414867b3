// The marks that rise over battle characters: the damage and recovery numbers, the combo marks and
// the Apocalypse marks. Each is a game-logic object beside its host character that shows one window
// of the battle menu at the host's screen point and lets a rate mover carry it 100 pixels upwards;
// while the host is off screen the mark is hidden. A host near an edge of the screen would carry
// its mark past the edge, where it could not be read: the window stays wholly on the screen. When
// the rise ends the numbers and the Apocalypse marks delete themselves (from their own Process,
// which the scene's traversal allows); a combo mark disables itself for good and waits for the
// controller to delete it.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Rules/QXRateMover.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Transitions/QXWeakRef.h"

class QXBChr;
class QXWindow;
class QXWNumber;

class QXBtlPopup : public QXRuleObject {
public:
    // Deletes the mark window (unless the battle menu went first) and the mover.
    ~QXBtlPopup() override;

    QXBChr* GetHost() const { return m_pHost; }
    // The mark held back for the ticks: it neither rises nor shows, its window included, which
    // stands in the battle menu's tree and not under the mark.
    void HoldBack(int32_t a_nTicks);
    // The mark window while the battle menu still holds it, else null.
    QXWindow* GetMarkWindow() const { return m_pMark.Get(); }
    QXRateMover* GetMover() const { return m_pMover.get(); }

protected:
    // a_pDealer must be the battle controller with its menu.
    QXBtlPopup(QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    // The battle menu: owner and parent of the mark window.
    QXWindow* GetMenu() const;
    // Where the host's model was drawn last; -1 in either coordinate when off screen.
    void GetHostPoint(int32_t* a_pX, int32_t* a_pY) const;
    // The mark window made by the kind; the rise from (0, 0, 0) to (0, -100, 0) at the rate; the
    // window enabled.
    void StartRise(const QXWeakRef<QXWindow>& a_pMark, float a_fRate);
    // The same with a plain window of the screen at the host's point, channel 46.
    void StartMark(int32_t a_nScreen, float a_fRate);
    // One tick of the rise while the mover runs: the window at the host's point plus the rise so
    // far, or hidden with the mark while the host is off screen. True once the goal is reached.
    // a_pWindowExpr names the kind's window in the assertion that it still exists.
    bool Rise(const char* a_pWindowExpr);
    // The window at a point of the screen, moved in as far as it would stand past an edge; one wider
    // or taller than the screen stands at its left or top edge, where it starts to read.
    static void PlaceOnScreen(QXWindow* a_pMark, float a_fX, float a_fY);

    QXBChr* m_pHost;  // not owned
    QXWeakRef<QXWindow> m_pMark;
    std::unique_ptr<QXRateMover> m_pMover;
};

// A number that rises and deletes itself: the digits are windows of the ten digit screens from
// a_nFirstDigit on, in list screen 99.
class QXBtlNumberPopup : public QXBtlPopup {
public:
    void Process() override;
    QXWNumber* GetNumberObj() const;

protected:
    QXBtlNumberPopup(int32_t a_nValue, int32_t a_nFirstDigit, float a_fRate, QXBChr* a_pHost, QXGameObj2* a_pDealer,
                     QXGameObj2* a_pParent, int a_ID);
};

// The damage of a hit (>= 0), digit screens 89 to 98, rate 5.
class QXBtlDamagePopup : public QXBtlNumberPopup {
public:
    QXBtlDamagePopup(int32_t a_nValue, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
};

// The amount of a recovery (>= 0), digit screens 79 to 88, rate 10.
class QXBtlRecoverPopup : public QXBtlNumberPopup {
public:
    QXBtlRecoverPopup(int32_t a_nValue, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
};

// A combo step 0 to 3: screens 139 to 142 at rates 4, 4, 4 and 8. Idle while paused; at the end of
// its rise it disables itself for good and disables its window, and stays.
class QXBtlComboPopup : public QXBtlPopup {
public:
    QXBtlComboPopup(int32_t a_nStep, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    void Process() override;
};

// An Apocalypse step 0 to 5: screens 262, 263, 264, 265, 267 and 268 at rates 9, 9, 4, 4, 4 and 15.
// Idle while paused; at the end of its rise it disables itself and its window and deletes itself.
class QXBtlApocalypsePopup : public QXBtlPopup {
public:
    QXBtlApocalypsePopup(int32_t a_nStep, QXBChr* a_pHost, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    void Process() override;
};
