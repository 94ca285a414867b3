// The dialogue box: a window that types a code-page-949 text into a view port piece by piece,
// revealing each piece a few pixels a tick, wraps lines at the view port's width, scrolls lines
// out at the top once the view port is full, reads a small "$" markup, shows a "more" marker when
// all is typed and then waits for the player (space released or left button pressed) or for its
// life to run out. It may speak a voice while typing and show a portrait above itself.
//
// Owners make the box exclusive and poll its talk state; state 6 means the talk is over and the
// owner deletes the box. The box is its own owner: its key and mouse codes come back to it.
//
// Markup: "$C"/"$c" and "$D"/"$d" take two more characters (the delay is kept, nothing uses it);
// "$N"/"$n" starts a new line; "$E", "$e", "$W", "$w" are dropped; "$" before anything else drops
// only itself. An escape running past the end of the text ends the text there.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "QXAlpha/Kernel/Base/QXSize.h"

class QXVBgrObj;
class QXVFont2Obj;
class QXVObsObj;

enum QXTalkState : int32_t {
    QXTALK_START = 0,
    QXTALK_PAUSE = 1,
    QXTALK_TYPING = 2,
    QXTALK_WAITING = 3,
    QXTALK_SCROLLING = 4,
    QXTALK_HOLDING = 5,
    QXTALK_FINISHED = 6,
};

// Type ids of what the box makes.
constexpr int QXTALK_TEXT_TYPE = 323;
constexpr int QXTALK_PIECE_TYPE = 341;
constexpr int QXTALK_MARKER_TYPE = 333;
constexpr int QXTALK_PORTRAIT_TYPE = 332;
constexpr int QXTALK_CLOSE_SOUND = 89;

class QXTalkBox : public QXWindow {
public:
    // a_nVoice -1: no voice; a_nPicture -1: no portrait; a_nSpeed -1 (worked out) or pixels a
    // tick; a_nLife -1 (waits for the player) or ticks to wait once all is typed. The text is
    // copied. The box takes the mouse anywhere on the screen.
    QXTalkBox(int32_t a_nVoice, int32_t a_nVoiceVolume, int32_t a_nPicture, const char* a_pString, int32_t a_nSpeed,
              int32_t a_nLife, int32_t a_nScreen, int32_t a_nX, int32_t a_nY, int32_t a_nViewSx, int32_t a_nViewSy,
              QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXTalkBox() override;

    // The window's Process, then (unless paused) one step of the talk.
    void Process() override;
    // Space released (20) or left button pressed (59) from itself while waiting ends the talk.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    void EnableMarker() { m_bMarker = 1; }
    void DisableMarker() { m_bMarker = 0; }
    void EnableCloseSound() { m_bCloseSound = 1; }
    void DisableCloseSound() { m_bCloseSound = 0; }
    // Everything is typed and the box waits.
    int32_t IsWaiting() const { return m_nTalkState == QXTALK_WAITING ? 1 : 0; }
    // The talk is over.
    int32_t IsFinished() const { return m_nTalkState == QXTALK_FINISHED ? 1 : 0; }
    void SetTalkState(int32_t a_nState);
    int32_t GetTalkState() const { return m_nTalkState; }

    int32_t IsEscape(const char* a_pText) const { return a_pText[0] == '$' ? 1 : 0; }
    // 0 when the text does not start with "$"; else consumes one escape and returns its bytes.
    int32_t ParseEscape(const char* a_pText);
    // 0 when the text does not start with "$"; 4 for "$C" and "$D" (either case); else 2.
    int32_t GetEscapeLength(const char* a_pText) const;
    // A new copy of the text from the read index up to the next "$" or the end; null when empty.
    char* GetRun() const;
    void FreeRun(char* a_pString) const;

    int32_t GetDelay() const { return m_nDelay; }
    int32_t GetSpeed() const { return m_nSpeed; }
    int32_t GetLife() const { return m_nLife; }
    int32_t GetStep() const { return m_nStep; }
    int32_t GetReadIndex() const { return m_nReadIndex; }
    const QXPoint& GetCurPoint() const { return m_CurPoint; }
    QXVObject* GetTextObj() const { return m_pTextObj; }
    QXVObsObj* GetMarker() const { return m_pMarker; }
    QXVBgrObj* GetPortrait() const { return m_pPortrait; }
    // The pieces made so far, oldest first.
    const QXPtrList& GetPieces() const { return m_StringList; }

protected:
    void TypeText();
    void ScrollLine();
    void ProcessWaiting();
    void ProcessFinished();

    int32_t m_nTalkState;
    int32_t m_nStep;
    int32_t m_nReadIndex;
    const char* m_pReadPtr;  // into m_pString; null once all is consumed
    QXPoint m_CurPoint;      // where the next piece goes, relative to m_pTextObj
    QXSize m_ViewPortSize;
    int32_t m_bRevealing;
    int32_t m_nDelay;
    int32_t m_bCloseSound;
    int32_t m_bMarker;
    int32_t m_nSpeed;
    int32_t m_nLife;
    QXVObject* m_pTextObj;   // child of the visual container, owns the pieces
    QXVObsObj* m_pMarker;    // child of the visual container
    QXVBgrObj* m_pPortrait;  // child of the visual container, or null
    std::unique_ptr<char[]> m_pString;
    int32_t m_nLength;
    QXPtrList m_StringList;  // QXVFont2Obj pieces, children of m_pTextObj

private:
    // Lays out the next run (or the part of it that fits the line) as a new, still hidden piece.
    void MakeNextPiece();
    void MakePiece(const char* a_pText);
    // After a_nBytes more bytes were consumed: the read pointer, or null at the end.
    void Advance(int32_t a_nBytes);
    QXVFont2Obj* NewestPiece() const;
};

// Without voice, portrait and marker; its text sits nearer the corner and its screen's hit
// regions go, so it takes the mouse only as the exclusive window.
class QXTalkBox2 : public QXTalkBox {
public:
    QXTalkBox2(const char* a_pString, int32_t a_nSpeed, int32_t a_nLife, int32_t a_nScreen, int32_t a_nX, int32_t a_nY,
               int32_t a_nViewSx, int32_t a_nViewSy, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
};
